// The document view: one document drawn as sections, links that open documents in this panel
// with a back history, flows in the flow view and entities in the domain model.
import { find } from '../shared/dom';
import { NavigationHistory, showBackButton } from '../shared/history';
import type { ViewMessage } from '../shared/messageLoop';
import { setStatus, showError, showErrorMessage, showReading } from '../shared/status';
import type { PostMessage } from '../shared/viewApi';
import { documentContent } from './documentContent';
import { asDocumentRef, readDocument, refOf, sameRef, type DocumentRef, type Link, type ModelDocument } from './documentModel';
import { linkAction } from './links';
import { typeLabel } from '../../common/documentTypes';

export const NO_DOCUMENT = 'QAP gave no document to show.';

/** "Sales · Constant · Orders", without the empty parts. */
export function placeLine(document: ModelDocument): string {
  return [document.module, typeLabel(document.type), document.folder].filter((part) => part).join(' · ');
}

export class DocumentView {
  /** The history keeps each document's scroll offset. */
  private readonly history = new NavigationHistory<DocumentRef, number>(sameRef);
  private readonly area = find('#document') ?? document.createElement('div');
  private document: ModelDocument | undefined;

  constructor(private readonly post: PostMessage) {
    find('#refresh')?.addEventListener('click', () => post({ type: 'refresh' }));
    find('#back')?.addEventListener('click', () => this.back());
  }

  receive(message: ViewMessage): void {
    switch (message.type) {
      case 'loading':
        showReading();
        return;
      case 'error':
        showErrorMessage(message);
        this.history.fail(this.shownRef());
        this.showBack();
        return;
      case 'goTo': {
        const ref = asDocumentRef(message.ref);
        if (ref) this.open(ref);
        return;
      }
      default:
        this.show(message.document);
    }
  }

  back(): void {
    const entry = this.history.back();
    if (entry) this.post({ type: 'open', ref: entry.document });
  }

  private show(value: unknown): void {
    setStatus('');
    const shown = readDocument(value);
    if (!shown) {
      showError(NO_DOCUMENT);
      return;
    }
    const arrival = this.history.arrive(this.shownRef(), refOf(shown));
    const top = arrival.kind === 'refresh' ? this.area.scrollTop : arrival.kind === 'return' ? arrival.state : 0;
    this.document = shown;
    const name = find('#name');
    if (name) name.textContent = shown.name;
    const place = find('#place');
    if (place) place.textContent = placeLine(shown);
    this.area.replaceChildren(documentContent(shown, (link) => this.follow(link)));
    this.area.scrollTop = top;
    this.showBack();
  }

  private follow(link: Link): void {
    switch (linkAction(link)) {
      case 'flow':
        this.post({ type: 'flow', name: link.name });
        return;
      case 'entity':
        this.post({ type: 'entity', id: link.name });
        return;
      case 'open':
        this.open({ name: link.name, type: link.type });
        return;
      default:
    }
  }

  /** Another document in this panel, as a step forward; the one shown is not opened again. */
  private open(ref: DocumentRef): void {
    const shown = this.shownRef();
    if (shown && sameRef(shown, ref)) return;
    this.history.forward(shown, ref, () => this.area.scrollTop);
    this.post({ type: 'open', ref });
  }

  private shownRef(): DocumentRef | undefined {
    return this.document && refOf(this.document);
  }

  private showBack(): void {
    showBackButton(find('#back'), this.history);
  }
}
