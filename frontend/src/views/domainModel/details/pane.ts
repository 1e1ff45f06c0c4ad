// The details pane `#details`: shown for a selection, hidden without one. A new selection starts
// at the top; a renewal for the same one (overlays or usage changed) keeps the scroll position.
import { find } from '../../shared/dom';
import { afterPaint } from '../../shared/slices';
import { detailsOf, type DetailsContext } from './content';

export class DetailsPane {
  private readonly pane = find('#details');
  private shown: string | undefined;
  /** The selection a later render will show, while one is waiting. */
  private waiting: { selection: string | undefined } | undefined;

  constructor(private readonly context: DetailsContext) {
    // The pane belongs to the view, not to the drawing behind it.
    this.pane?.addEventListener('click', (event) => event.stopPropagation());
  }

  /**
   * Shows the selection's details after the next paint, the last of several asked for meanwhile.
   * For a pointer's click: building the pane takes long enough on a busy machine that, done
   * inside the click, it holds up the events behind it (the second click of a double click).
   */
  renderSoon(selection: string | undefined): void {
    if (this.waiting) {
      this.waiting.selection = selection;
      return;
    }
    const waiting = (this.waiting = { selection });
    void afterPaint().then(() => {
      if (this.waiting === waiting) this.render(waiting.selection);
    });
  }

  /** Shows the selection's details (or hides the pane) now. */
  render(selection: string | undefined): void {
    this.waiting = undefined;
    const pane = this.pane;
    if (!pane) return;
    const content = selection === undefined ? undefined : detailsOf(selection, this.context);
    if (!content) {
      // Unchanged, it is left alone: any change in the page repaints the large drawing behind it.
      if (!pane.hidden) pane.hidden = true;
      if (pane.firstChild) pane.replaceChildren();
      this.shown = undefined;
      return;
    }
    const keep = selection === this.shown ? pane.scrollTop : 0;
    pane.replaceChildren(...content);
    pane.hidden = false;
    pane.scrollTop = keep;
    this.shown = selection;
  }
}
