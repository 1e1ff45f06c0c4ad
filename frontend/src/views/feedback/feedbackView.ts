// The feedback view's state and its answers to the panel's messages and the user's controls:
// the list with its filters, the selected item, the item as fetched, and its last failure.
import { present, type FeedbackItem } from '../../common/feedbackItem';
import { element, find } from '../shared/dom';
import type { ViewMessage } from '../shared/messageLoop';
import { setStatus, showError } from '../shared/status';
import type { PostMessage } from '../shared/viewApi';
import { drawDetails, type FetchedItem } from './detailsPane';
import { FeedbackTable } from './feedbackTable';
import { countText, keptChoice, matches, priorityChoices, searchWords, statusChoices, textOf, type Filters } from './filters';
import { asItem, itemId, mergeItem, readFeedback, type FeedbackData } from './items';
import { fillChoices } from './options';

const NOTE_MS = 4000;

export const NO_FEEDBACK = 'The app has no feedback yet. Users send it with the Feedback widget on the pages of the app.';
export const NO_OPEN_FEEDBACK = 'No open feedback. Tick Closed too to see the closed items.';
export const NO_MATCH = 'No items match the filters.';

/** The page's elements that the view draws into and listens to. */
export interface FeedbackPage {
  readonly place: HTMLElement;
  readonly search: HTMLInputElement;
  readonly statusFilter: HTMLSelectElement;
  readonly priorityFilter: HTMLSelectElement;
  readonly closed: HTMLInputElement;
  readonly count: HTMLElement;
  readonly refresh: HTMLElement;
  readonly list: HTMLElement;
  readonly details: HTMLElement;
}

/** The parts of the page the panel wrote; a page without them is a fault of the build. */
export function findFeedbackPage(): FeedbackPage {
  const page = {
    place: find('#place'),
    search: find<HTMLInputElement>('#search'),
    statusFilter: find<HTMLSelectElement>('#status-filter'),
    priorityFilter: find<HTMLSelectElement>('#priority-filter'),
    closed: find<HTMLInputElement>('#closed'),
    count: find('#count'),
    refresh: find('#refresh'),
    list: find('#list'),
    details: find('#details'),
  };
  const missing = Object.entries(page).filter(([, part]) => part === null);
  if (missing.length > 0) throw new Error(`The feedback page has no ${missing.map(([name]) => name).join(', ')}`);
  return page as FeedbackPage;
}

export class FeedbackView {
  data: FeedbackData = { app: '', items: [], all: false };
  selected: string | undefined;
  detail: FetchedItem | undefined;
  error: string | undefined;
  private readonly table: FeedbackTable;
  private readonly empty = element('p', 'dim empty-list');
  private noteTimer: ReturnType<typeof setTimeout> | undefined;

  constructor(
    private readonly page: FeedbackPage,
    private readonly post: PostMessage,
  ) {
    this.table = new FeedbackTable((uuid) => this.select(uuid));
    page.list.replaceChildren(this.empty, this.table.table);
    page.search.addEventListener('input', () => this.drawList());
    page.statusFilter.addEventListener('change', () => this.drawList());
    page.priorityFilter.addEventListener('change', () => this.drawList());
    const refresh = () => this.post({ type: 'refresh', all: page.closed.checked });
    page.closed.addEventListener('change', refresh);
    page.refresh.addEventListener('click', refresh);
    this.drawList();
  }

  async receive(message: ViewMessage): Promise<void> {
    switch (message.type) {
      case 'loading':
        setStatus('Reading the Mendix Portal…');
        return;
      case 'error':
        showError(textOf(message.message), message.link);
        return;
      case 'feedback':
        return this.takeList(message);
      case 'show':
        if (typeof message.uuid === 'string' && message.uuid !== '') this.select(message.uuid);
        return;
      case 'item':
        this.takeItem(message);
        return;
      case 'itemFailed':
        this.itemFailed(textOf(message.uuid), textOf(message.message));
        return;
      default:
        return;
    }
  }

  /** Selects the item (or none, which hides the details) and asks for it with its files. */
  select(uuid: string | undefined): void {
    this.selected = uuid;
    this.error = undefined;
    if (itemId(this.detail?.item) !== uuid) this.detail = undefined;
    if (uuid !== undefined) this.post({ type: 'openItem', uuid });
    this.table.select(uuid);
    this.drawDetails();
  }

  get filters(): Filters {
    return { status: this.page.statusFilter.value, priority: this.page.priorityFilter.value, search: this.page.search.value };
  }

  private async takeList(message: ViewMessage): Promise<void> {
    this.data = readFeedback(message);
    setStatus('');
    this.page.place.textContent = this.data.app;
    this.page.closed.checked = this.data.all;
    const { statusFilter, priorityFilter } = this.page;
    const statuses = statusChoices(this.data.items);
    const priorities = priorityChoices(this.data.items);
    fillChoices(statusFilter, 'Any status', statuses, keptChoice(statusFilter.value, statuses));
    fillChoices(priorityFilter, 'Any priority', priorities, keptChoice(priorityFilter.value, priorities));
    if (this.selected !== undefined && !this.listItem(this.selected)) {
      this.selected = undefined;
      this.detail = undefined;
      this.error = undefined;
    }
    this.drawList();
    this.drawDetails();
    await this.table.show(this.data.items);
    // The new rows carry the selection already; this brings it into view.
    this.table.select(this.selected);
  }

  private takeItem(message: ViewMessage): void {
    const item = asItem(message.item);
    const uuid = itemId(item);
    if (!item || uuid === undefined) return;
    this.data = { ...this.data, items: mergeItem(this.data.items, item) };
    this.table.replace(item);
    if (uuid === this.selected) {
      this.detail = { item, screenshot: typeof message.screenshot === 'string' && message.screenshot !== '' ? message.screenshot : null };
      this.error = undefined;
    }
    const note = textOf(message.message);
    if (note !== '') this.note(present(item.displayId) ? `#${textOf(item.displayId)} ${note}` : note);
    this.drawList();
    this.drawDetails();
  }

  private itemFailed(uuid: string, message: string): void {
    if (uuid === this.selected) this.error = message;
    showError(message);
    if (uuid === this.selected) this.drawDetails();
  }

  private setItemStatus(uuid: string, status: string): void {
    this.post({ type: 'setStatus', uuid, status });
    setStatus(`Setting the status to ${status}…`);
  }

  private note(text: string): void {
    setStatus(text);
    clearTimeout(this.noteTimer);
    this.noteTimer = setTimeout(() => {
      const status = find('#status');
      if (status && status.textContent === text && !status.classList.contains('error')) setStatus('');
    }, NOTE_MS);
  }

  private listItem(uuid: string): FeedbackItem | undefined {
    return this.data.items.find((item) => itemId(item) === uuid);
  }

  /** The count, the empty text, and which rows the filters let through. */
  private drawList(): void {
    const filters = this.filters;
    const words = searchWords(filters.search);
    const total = this.data.items.length;
    const shown = this.data.items.filter((item) => matches(item, filters, words)).length;
    this.page.count.textContent = countText(shown, total);
    this.empty.textContent = total === 0 ? (this.data.all ? NO_FEEDBACK : NO_OPEN_FEEDBACK) : NO_MATCH;
    this.empty.hidden = shown > 0;
    this.table.table.hidden = shown === 0;
    this.table.setFilters(filters);
  }

  private drawDetails(): void {
    const pane = this.page.details;
    const uuid = this.selected;
    pane.hidden = uuid === undefined;
    if (uuid === undefined) {
      pane.replaceChildren();
      return;
    }
    const listed = this.listItem(uuid);
    const fetched = itemId(this.detail?.item) === uuid ? this.detail : undefined;
    drawDetails(
      pane,
      { item: { ...listed, ...fetched?.item }, inList: listed !== undefined, fetched, error: this.error, items: this.data.items },
      { post: this.post, close: () => this.select(undefined), setStatus: (status) => this.setItemStatus(uuid, status) },
    );
  }
}
