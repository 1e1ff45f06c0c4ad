// The table of feedback items. Its rows are made once per list (in slices, so a long list never
// holds the page); filtering, selecting and closing only change `hidden` and classes, and a
// changed item replaces its own row.
import { present, type FeedbackItem } from '../../common/feedbackItem';
import { element, nameElement } from '../shared/dom';
import { SlicedWork } from '../shared/slices';
import { priorityBadge } from './badges';
import { shownDate } from './dates';
import { matches, searchWords, textOf, type Filters } from './filters';
import { itemId, isClosed } from './items';

const HEADINGS: readonly [string, string][] = [
  ['#', 'number'],
  ['Subject', ''],
  ['Page', ''],
  ['Priority', ''],
  ['Status', ''],
  ['Sent', ''],
];

interface Row {
  item: FeedbackItem;
  readonly element: HTMLTableRowElement;
}

/** The subject cell's text: the subject, else the summary, else "(no subject)". */
export function subjectText(item: FeedbackItem): string {
  return [item.subject, item.summary].map((text) => textOf(text).trim()).find((text) => text !== '') ?? '(no subject)';
}

function cells(item: FeedbackItem): HTMLElement[] {
  const number = element('td', 'number dim', present(item.displayId) ? `#${textOf(item.displayId)}` : '');
  // Subjects, senders and pages come from the app's users: each is cut to a few lines.
  const subject = element('td', 'subject');
  subject.append(nameElement('div', '', subjectText(item), 'lines'));
  const sender = textOf(item.submitterDisplayName).trim();
  if (sender !== '') subject.append(nameElement('div', 'dim small', sender, 'lines'));
  const page = element('td', 'dim');
  page.append(nameElement('div', '', textOf(item.page) || textOf(item.pageName), 'lines'));
  const priority = element('td');
  const badge = priorityBadge(item);
  if (badge) priority.append(badge);
  return [number, subject, page, priority, element('td', '', textOf(item.status)), element('td', 'dim nowrap', shownDate(item.submissionDate))];
}

export class FeedbackTable {
  readonly table = element('table', 'portal-table feedback-table');
  private readonly body = element('tbody');
  private rows: Row[] = [];
  private readonly byId = new Map<string, Row>();
  private readonly ids = new WeakMap<Element, string>();
  private readonly build = new SlicedWork();
  private filters: Filters = { status: '', priority: '', search: '' };
  private words: string[] = [];
  private selected: string | undefined;

  constructor(onSelect: (uuid: string) => void) {
    const head = element('tr');
    for (const [text, classes] of HEADINGS) head.append(element('th', classes, text));
    this.table.append(element('thead'), this.body);
    this.table.tHead?.append(head);
    const chosen = (event: Event) => {
      const row = event.target instanceof Element ? event.target.closest('tr') : null;
      const uuid = row ? this.ids.get(row) : undefined;
      if (uuid !== undefined) onSelect(uuid);
    };
    this.body.addEventListener('click', chosen);
    this.body.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || (event.target instanceof Element && event.target.tagName === 'BUTTON')) return;
      event.preventDefault();
      chosen(event);
    });
  }

  /** Makes the rows of a new list; settles when they are all made or a newer list overtook it. */
  async show(items: readonly FeedbackItem[]): Promise<void> {
    this.body.replaceChildren();
    this.rows = [];
    this.byId.clear();
    await this.build.run(items, (item) => {
      const row = this.makeRow(item);
      this.rows.push(row);
      this.body.append(row.element);
    });
  }

  setFilters(filters: Filters): void {
    this.filters = filters;
    this.words = searchWords(filters.search);
    for (const row of this.rows) this.place(row);
  }

  select(uuid: string | undefined): void {
    if (this.selected !== undefined) this.byId.get(this.selected)?.element.classList.remove('selected');
    this.selected = uuid;
    const row = uuid !== undefined ? this.byId.get(uuid) : undefined;
    if (!row) return;
    row.element.classList.add('selected');
    row.element.scrollIntoView?.({ block: 'nearest' });
  }

  /** An item that changed: its row is made again in its place. */
  replace(item: FeedbackItem): void {
    const uuid = itemId(item);
    const row = uuid !== undefined ? this.byId.get(uuid) : undefined;
    if (!row) return;
    const fresh = this.makeRow(item);
    row.element.replaceWith(fresh.element);
    this.rows[this.rows.indexOf(row)] = fresh;
  }

  private makeRow(item: FeedbackItem): Row {
    const made = element('tr');
    made.append(...cells(item));
    const uuid = itemId(item);
    if (uuid !== undefined) {
      made.tabIndex = 0;
      this.ids.set(made, uuid);
    }
    made.classList.toggle('closed', isClosed(item));
    made.classList.toggle('selected', uuid !== undefined && uuid === this.selected);
    const row = { item, element: made };
    if (uuid !== undefined) this.byId.set(uuid, row);
    this.place(row);
    return row;
  }

  private place(row: Row): void {
    row.element.hidden = !matches(row.item, this.filters, this.words);
  }
}
