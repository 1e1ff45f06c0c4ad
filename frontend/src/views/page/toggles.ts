// The toolbar's two toggles: Tree shows or hides the outline on the left; Layout asks the host
// for the page inside its layouts, or drops them. Both also answer to T and L.
import { find } from '../shared/dom';

export class TreeToggle {
  private readonly button = find<HTMLButtonElement>('#toggle-tree');
  private readonly side = find('#side');

  constructor() {
    this.button?.addEventListener('click', () => this.toggle());
  }

  toggle(): void {
    this.set(!!this.side?.hidden);
  }

  /** Shows the tree if hidden (Ctrl+F). */
  show(): void {
    this.set(true);
  }

  private set(shown: boolean): void {
    if (this.side) this.side.hidden = !shown;
    this.button?.setAttribute('aria-pressed', String(shown));
  }
}

export class LayoutToggle {
  private readonly button = find<HTMLButtonElement>('#toggle-layout');

  /** `toggle` runs on a click; the view decides what a toggle means. */
  constructor(toggle: () => void) {
    this.button?.addEventListener('click', toggle);
  }

  /** Shown only for a document with a layout, pressed while the layout is shown. */
  show(hasLayout: boolean, pressed: boolean): void {
    if (!this.button) return;
    this.button.hidden = !hasLayout;
    this.button.setAttribute('aria-pressed', String(pressed));
  }
}
