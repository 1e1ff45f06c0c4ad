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

/** One node of a label: an icon, a text, or a highlighted text. */
type LabelPiece = { icon: string; spin: boolean } | { text: string } | { highlight: string };

/** The label with its icons, each text piece carrying at most one highlight of the query. */
function labelPieces(item: QuickInputItem, words: readonly string[]): LabelPiece[] {
  const pieces: LabelPiece[] = item.icon ? [{ icon: item.icon, spin: false }, { text: ' ' }] : [];
  for (const piece of parseIconText(item.label)) {
    if ('icon' in piece) {
      pieces.push(piece);
      continue;
    }
    const range = highlightRange(piece.text, words);
    if (!range) {
      pieces.push({ text: piece.text });
      continue;
    }
    if (range.start > 0) pieces.push({ text: piece.text.slice(0, range.start) });
    pieces.push({ highlight: piece.text.slice(range.start, range.end) });
    if (range.end < piece.text.length) pieces.push({ text: piece.text.slice(range.end) });
  }
  return pieces;
}

const iconKey = (piece: { icon: string; spin: boolean }) => (piece.spin ? `${piece.icon}~spin` : piece.icon);

/** The node for a piece, or the node there already when it can show the piece as it is. */
function pieceNode(existing: ChildNode | null, piece: LabelPiece): Node | undefined {
  if ('icon' in piece) {
    if (existing instanceof HTMLElement && existing.dataset.icon === iconKey(piece)) return existing;
    const made = icon(piece.icon, { spin: piece.spin });
    made.dataset.icon = iconKey(piece);
    return made;
  }
  if ('text' in piece) {
    if (!(existing instanceof Text)) return document.createTextNode(piece.text);
    if (existing.data !== piece.text) existing.data = piece.text;
    return existing;
  }
  if (!(existing instanceof HTMLElement && existing.classList.contains('highlight'))) return el('span.highlight', {}, piece.highlight);
  if (existing.textContent !== piece.highlight) existing.textContent = piece.highlight;
  return existing;
}

/**
 * Puts the pieces into the label, keeping each node that is already of the right kind. A row
 * used again for an item of the same kind then only changes texts: its icons keep their style.
 */
function drawLabel(label: HTMLElement, pieces: readonly LabelPiece[]): void {
  let existing = label.firstChild;
  for (const piece of pieces) {
    const node = pieceNode(existing, piece);
    if (node === existing) existing = existing.nextSibling;
    else label.insertBefore(node!, existing);
  }
  while (existing) {
    const next = existing.nextSibling;
    existing.remove();
    existing = next;
  }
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

interface RowParts {
  box: HTMLInputElement;
  label: HTMLElement;
  description: HTMLElement;
  separator: HTMLElement;
  keys: HTMLElement;
}

/** Each row element's parts, made once and shown or left out as its item needs. */
const partsOf = new WeakMap<HTMLElement, RowParts>();

function rowParts(row: HTMLElement): RowParts {
  let parts = partsOf.get(row);
  if (!parts) {
    parts = {
      box: el('input', { type: 'checkbox', tabindex: '-1' }),
      label: el('span.label'),
      description: el('span.description'),
      separator: el('span.separator-label'),
      keys: el('span.keys'),
    };
    partsOf.set(row, parts);
  }
  return parts;
}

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
  if (!!before?.separator !== !!separator) row.classList.toggle('first-of-group', !!separator);

  const parts = rowParts(row);
  const shown: HTMLElement[] = [];
  if (state.chosen !== undefined) {
    parts.box.checked = state.chosen;
    shown.push(parts.box);
  }
  drawLabel(parts.label, labelPieces(item, state.words));
  shown.push(parts.label);
  if (item.description) {
    if (parts.description.textContent !== item.description) parts.description.textContent = item.description;
    shown.push(parts.description);
  }
  if (separator?.label) {
    parts.separator.textContent = separator.label;
    shown.push(parts.separator);
  }
  if (item.keys) {
    parts.keys.replaceChildren(...keyCaps(item.keys));
    shown.push(parts.keys);
  }
  const children = row.children;
  if (children.length !== shown.length || shown.some((part, i) => children[i] !== part)) row.replaceChildren(...shown);
}
