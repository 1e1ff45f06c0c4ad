// The widget tree on the left (`#tree`). Rows are 22 pixels high, so only the rows in view (and
// the one with the keyboard focus) exist as elements, placed by their index: a page of thousands
// of widgets filters and scrolls without laying out thousands of rows. Closing, opening and
// searching recompute the list of rows and redraw the window, keeping scroll and focus.
import { element } from '../shared/dom';
import { measureText } from '../shared/textMeasure';
import type { Widget } from './pageModel';
import { outlineRows, type OutlineRow } from './outline';
import { widgetCategory, widgetLabel } from './widgetTypes';
import { widgetText } from './widgetTexts';

export const NOTHING_FOUND = 'Nothing found.';

export const ROW_HEIGHT = 22;
// Rows drawn above and below the window, so that scrolling a little shows no gap.
const OVERSCAN = 10;
// Without a laid-out tree (hidden, or no layout at all) the window is this many rows.
const FALLBACK_ROWS = 40;
// The row's parts besides its texts: margin, arrow, swatch, gaps, padding.
const ROW_CHROME = 8 + 14 + 8 + 3 * 4 + 8;
const INDENT = 10;
const DIM_MAX = 180;

export interface OutlineHandlers {
  /** A row was chosen (click, Enter, Space, arrows); `byKey` when by the keyboard. */
  select(id: string, byKey: boolean): void;
  /** The arrow of a row was clicked, or ArrowRight or ArrowLeft opened or closed it. */
  toggle(id: string): void;
}

interface RowTexts {
  readonly label: string;
  readonly dim: string;
  readonly title: string;
  readonly width: number;
}

export class OutlineView {
  private readonly rowsBox = element('div', 'tree-rows');
  private readonly nothing = element('div', 'dim tree-empty', NOTHING_FOUND);
  private readonly drawn = new Map<string, HTMLElement>();
  private texts = new WeakMap<Widget, RowTexts>();
  private shown: OutlineRow[] = [];
  private positions = new Map<string, number>();
  private selected: string | undefined;
  private searching = false;
  /** The widest row drawn since the tree was drawn: the width the rows share. */
  private width = 0;
  private frame = 0;

  constructor(
    private readonly tree: HTMLElement,
    private readonly handlers: OutlineHandlers,
  ) {
    this.nothing.hidden = true;
    tree.replaceChildren(this.rowsBox, this.nothing);
    tree.addEventListener('click', (event) => this.clicked(event));
    tree.addEventListener('keydown', (event) => this.key(event));
    tree.addEventListener('scroll', () => this.renderSoon());
    if (typeof ResizeObserver === 'function') new ResizeObserver(() => this.renderSoon()).observe(tree);
  }

  /** A new widget tree: rows are made again as they come into view; the scroll goes to the top unless kept. */
  draw(keepScroll = false): void {
    for (const row of this.drawn.values()) row.remove();
    this.drawn.clear();
    this.texts = new WeakMap();
    this.width = 0;
    this.rowsBox.style.width = '';
    if (keepScroll) return;
    this.tree.scrollTop = 0;
    this.tree.scrollLeft = 0;
  }

  /** The rows that the closed nodes and the search leave, with the selection marked. */
  update(widgets: readonly Widget[], closed: ReadonlySet<string>, search: string, selected: string | undefined): void {
    this.shown = outlineRows(widgets, closed, search);
    this.positions = new Map(this.shown.map((row, index) => [row.widget.id, index]));
    this.searching = search.trim() !== '';
    this.selected = selected;
    this.nothing.hidden = this.shown.length > 0 || !this.searching;
    this.rowsBox.style.height = `${this.shown.length * ROW_HEIGHT}px`;
    this.render();
  }

  mark(selected: string | undefined): void {
    this.selected = selected;
    this.render();
  }

  /** Scrolls the tree so that the row is in view. */
  scrollToRow(id: string): void {
    const index = this.positions.get(id);
    if (index === undefined) return;
    const top = index * ROW_HEIGHT;
    const height = this.tree.clientHeight;
    if (top < this.tree.scrollTop) this.tree.scrollTop = top;
    else if (height && top + ROW_HEIGHT > this.tree.scrollTop + height) this.tree.scrollTop = top + ROW_HEIGHT - height;
    this.render();
  }

  focusRow(id: string): void {
    this.scrollToRow(id);
    this.drawn.get(id)?.focus({ preventScroll: true });
  }

  private renderSoon(): void {
    if (this.frame) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = 0;
      this.render();
    });
  }

  /** Draws the rows in the window; rows that left it go, unless they hold the focus. */
  private render(): void {
    const height = this.tree.clientHeight || FALLBACK_ROWS * ROW_HEIGHT;
    const first = Math.max(0, Math.floor(this.tree.scrollTop / ROW_HEIGHT) - OVERSCAN);
    const last = Math.min(this.shown.length, Math.ceil((this.tree.scrollTop + height) / ROW_HEIGHT) + OVERSCAN);
    const selectedShown = this.selected !== undefined && this.positions.has(this.selected);
    const tabStop = selectedShown ? this.selected : this.shown[0]?.widget.id;
    const keep = new Set<string>();
    for (let index = first; index < last; index++) keep.add(this.shown[index].widget.id);
    const focused = document.activeElement instanceof HTMLElement ? document.activeElement.dataset.id : undefined;
    for (const id of [focused, tabStop]) if (id !== undefined && this.positions.has(id)) keep.add(id);
    for (const [id, row] of this.drawn) {
      if (keep.has(id)) continue;
      row.remove();
      this.drawn.delete(id);
    }
    for (const id of keep) {
      const index = this.positions.get(id)!;
      const outline = this.shown[index];
      let row = this.drawn.get(id);
      if (!row) {
        row = this.makeRow(outline.widget);
        this.drawn.set(id, row);
        this.rowsBox.append(row);
      }
      placeRow(row, outline, index, id === this.selected, id === tabStop);
      this.width = Math.max(this.width, Math.ceil(INDENT * outline.depth + this.textsOf(outline.widget).width));
    }
    // Rows are as wide as the widest one seen, so the tree scrolls sideways to the longest text.
    const width = `${this.width}px`;
    if (this.rowsBox.style.width !== width) this.rowsBox.style.width = width;
  }

  private textsOf(widget: Widget): RowTexts {
    let texts = this.texts.get(widget);
    if (!texts) {
      const label = widgetLabel(widget);
      const text = widgetText(widget);
      const dim = text || widget.name || '';
      const width = ROW_CHROME + textWidth(label, 13) + (dim ? 4 + Math.min(DIM_MAX, textWidth(dim, 12)) : 0);
      texts = { label, dim, title: [label, widget.name, text].filter((part) => part).join(' · '), width };
      this.texts.set(widget, texts);
    }
    return texts;
  }

  private makeRow(widget: Widget): HTMLElement {
    const texts = this.textsOf(widget);
    const row = element('div', widget.around ? 'tree-row around' : 'tree-row');
    row.dataset.id = widget.id;
    row.setAttribute('role', 'treeitem');
    row.title = texts.title;
    row.append(element('span', 'arrow'), element('span', `swatch ${widgetCategory(widget)}`), element('span', 'label', texts.label));
    if (texts.dim) row.append(element('span', 'dim', texts.dim));
    return row;
  }

  private clicked(event: MouseEvent): void {
    const target = event.target as Element;
    const row = target.closest<HTMLElement>('.tree-row');
    const id = row?.dataset.id;
    if (!row || id === undefined) return;
    if (target.closest('.arrow') && row.hasAttribute('aria-expanded')) this.handlers.toggle(id);
    else this.handlers.select(id, false);
  }

  private key(event: KeyboardEvent): void {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    const id = (event.target as Element).closest<HTMLElement>('.tree-row')?.dataset.id;
    const at = id === undefined ? undefined : this.positions.get(id);
    if (id === undefined || at === undefined) return;
    const row = this.shown[at];
    const go = (other: OutlineRow | undefined) => other && this.handlers.select(other.widget.id, true);
    switch (event.key) {
      case 'ArrowDown':
        go(this.shown[at + 1]);
        break;
      case 'ArrowUp':
        go(this.shown[at - 1]);
        break;
      case 'ArrowRight':
        if (row.branch && !row.open) this.handlers.toggle(id);
        else if (row.branch) go(this.shown[at + 1]);
        break;
      case 'ArrowLeft':
        if (row.branch && row.open && !this.searching) this.handlers.toggle(id);
        else if (row.parent) this.handlers.select(row.parent.id, true);
        break;
      case 'Enter':
      case ' ':
        this.handlers.select(id, true);
        break;
      default:
        return;
    }
    event.preventDefault();
  }
}

// Widths of single characters by font size: a row's width is only needed roughly (for the
// horizontal scroll range), and measuring every text of a large tree would take too long.
const characterWidths = new Map<number, Map<string, number>>();

function textWidth(text: string, size: number): number {
  let widths = characterWidths.get(size);
  if (!widths) characterWidths.set(size, (widths = new Map()));
  let width = 0;
  for (const character of text) {
    let known = widths.get(character);
    if (known === undefined) widths.set(character, (known = measureText(character, false, size)));
    width += known;
  }
  return width;
}

/** Puts a row at its place and gives it its state; attributes are written only when they change. */
function placeRow(row: HTMLElement, outline: OutlineRow, index: number, selected: boolean, tabStop: boolean): void {
  const top = `${index * ROW_HEIGHT}px`;
  if (row.style.top !== top) row.style.top = top;
  const indent = `${outline.depth * INDENT}px`;
  if (row.style.paddingLeft !== indent) row.style.paddingLeft = indent;
  setAttribute(row, 'aria-level', String(outline.depth + 1));
  setAttribute(row, 'aria-selected', String(selected));
  setAttribute(row, 'tabindex', tabStop ? '0' : '-1');
  row.classList.toggle('selected', selected);
  const arrow = row.firstElementChild as HTMLElement;
  const glyph = outline.branch ? (outline.open ? '▾' : '▸') : '';
  if (arrow.textContent !== glyph) arrow.textContent = glyph;
  if (outline.branch) setAttribute(row, 'aria-expanded', String(outline.open));
  else row.removeAttribute('aria-expanded');
}

function setAttribute(element: Element, name: string, value: string): void {
  if (element.getAttribute(name) !== value) element.setAttribute(name, value);
}
