// The details pane `#details`: shown for a selection, hidden without one. A new selection starts
// at the top; a renewal for the same one (overlays or usage changed) keeps the scroll position.
import { find } from '../../shared/dom';
import { detailsOf, type DetailsContext } from './content';

export class DetailsPane {
  private readonly pane = find('#details');
  private shown: string | undefined;

  constructor(private readonly context: DetailsContext) {
    // The pane belongs to the view, not to the drawing behind it.
    this.pane?.addEventListener('click', (event) => event.stopPropagation());
  }

  /** Shows the selection's details (or hides the pane). */
  render(selection: string | undefined): void {
    const pane = this.pane;
    if (!pane) return;
    const content = selection === undefined ? undefined : detailsOf(selection, this.context);
    if (!content) {
      pane.hidden = true;
      pane.replaceChildren();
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
