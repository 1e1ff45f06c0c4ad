// One row of the quick-input list, filled into an element that the virtual list uses again for
// other rows as the list scrolls.
import { parseIconText } from '../base/iconText';
import { highlightRange } from '../base/quickMatch';
import { el, icon, keyCaps } from './dom';

export interface QuickInputItem {
  label: string;
  description?: string;
  /** carried, not shown */
  detail?: string;
  picked?: boolean;
  separator?: boolean;
  icon?: string;
  /** the palette's key text, such as "Ctrl+O" */
  keys?: string;
}

export interface RowState {
  readonly item: QuickInputItem;
  /** The separator shown just before this row, if any. */
  readonly separator: QuickInputItem | undefined;
  readonly index: number;
  readonly count: number;
  readonly active: boolean;
  /** Whether the item is chosen, when several can be chosen; nothing otherwise. */
  readonly chosen: boolean | undefined;
  readonly words: readonly string[];
}

/** The label with its icons, each text piece carrying at most one highlight of the query. */
function labelNodes(label: string, words: readonly string[]): Node[] {
  return parseIconText(label).map((piece) => {
    if ('icon' in piece) return icon(piece.icon, { spin: piece.spin });
    const range = highlightRange(piece.text, words);
    if (!range) return document.createTextNode(piece.text);
    const fragment = document.createDocumentFragment();
    fragment.append(
      piece.text.slice(0, range.start),
      el('span.highlight', {}, piece.text.slice(range.start, range.end)),
      piece.text.slice(range.end),
    );
    return fragment;
  });
}

export function createRow(): HTMLElement {
  return el('div.quick-input-row', { role: 'option' });
}

/** The id of the row element at `index`, for the input's active descendant. */
export function rowId(index: number): string {
  return `quick-input-option-${index}`;
}

/** What each row element shows now, so that a row that shows the same again is left alone. */
const drawn = new WeakMap<HTMLElement, RowState>();

const sameWords = (a: readonly string[], b: readonly string[]) => a.length === b.length && a.every((word, i) => word === b[i]);

export function fillRow(row: HTMLElement, state: RowState): void {
  const before = drawn.get(row);
  drawn.set(row, state);
  if (before?.index !== state.index) {
    row.id = rowId(state.index);
    row.setAttribute('aria-posinset', String(state.index + 1));
  }
  if (before?.count !== state.count) row.setAttribute('aria-setsize', String(state.count));
  if (before?.active !== state.active) row.setAttribute('aria-selected', String(state.active));
  const { item, separator } = state;
  if (before && before.item === item && before.separator === separator && before.chosen === state.chosen && sameWords(before.words, state.words)) {
    return;
  }
  row.classList.toggle('first-of-group', !!separator);

  const parts: Node[] = [];
  if (state.chosen !== undefined) {
    const box = el('input', { type: 'checkbox', tabindex: '-1' });
    box.checked = state.chosen;
    parts.push(box);
  }
  const label = el('span.label');
  if (item.icon) label.append(icon(item.icon), ' ');
  label.append(...labelNodes(item.label, state.words));
  parts.push(label);
  if (item.description) parts.push(el('span.description', {}, item.description));
  if (separator?.label) parts.push(el('span.separator-label', {}, separator.label));
  if (item.keys) parts.push(el('span.keys', {}, ...keyCaps(item.keys)));
  row.replaceChildren(...parts);
}
