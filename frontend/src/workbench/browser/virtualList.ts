// A list that keeps only the rows in view in the DOM, as VS Code's list does: every row has one
// fixed height, a spacer gives the list its full height so that it scrolls as if all rows were
// there, and the elements of rows that scroll out are filled again for the rows that scroll in.
import { el } from './dom';

export interface VirtualListOptions {
  /** The class of the spacer that holds the rows (positioned, full height). */
  readonly spacerClass: string;
  /** Makes an empty row element; it is filled by `render` and used again for other rows. */
  createRow(): HTMLElement;
  /** Fills a row element for the row at `index`, whether the element is new or used before. */
  render(row: HTMLElement, index: number): void;
  readonly rowHeight: number;
  /** The most the list shows at once, in pixels; rows beyond it are not in the DOM. */
  viewportHeight: number;
  /** Rows drawn beyond each edge of the view, so that a quick scroll shows no gap. */
  readonly overscan?: number;
}

export class VirtualList {
  private readonly spacer: HTMLElement;
  private readonly shown = new Map<number, HTMLElement>();
  private readonly indexes = new Map<HTMLElement, number>();
  private readonly free: HTMLElement[] = [];
  private count = 0;
  /** Kept here, so that drawing never has to ask the layout where the list stands. */
  private top = 0;

  constructor(
    /** The scrolling element; the spacer goes into it while there are rows. */
    readonly element: HTMLElement,
    private readonly options: VirtualListOptions,
  ) {
    this.spacer = el(`div.${options.spacerClass}`, { role: 'presentation' });
    element.addEventListener('scroll', () => {
      if (element.scrollTop === this.top) return;
      this.top = element.scrollTop;
      this.drawRange(false);
    });
  }

  get length(): number {
    return this.count;
  }

  /** The height the rows take on screen: the viewport, or less when they are fewer. */
  get visibleHeight(): number {
    return Math.min(this.options.viewportHeight, this.count * this.options.rowHeight);
  }

  /** Shows `count` rows from the first one, drawing every row in view afresh. */
  setCount(count: number): void {
    this.count = count;
    this.spacer.style.height = `${count * this.options.rowHeight}px`;
    if (count > 0 && this.spacer.parentElement !== this.element) this.element.prepend(this.spacer);
    if (count === 0) this.spacer.remove();
    this.scrollTo(Math.min(this.top, Math.max(0, count * this.options.rowHeight - this.visibleHeight)));
    this.drawRange(true);
  }

  /** Draws every row in view afresh, for content that changed under the same count. */
  refresh(): void {
    this.drawRange(true);
  }

  /** A new viewport height, as the list's box grew or shrank. */
  layout(viewportHeight: number): void {
    if (viewportHeight === this.options.viewportHeight) return;
    this.options.viewportHeight = viewportHeight;
    this.drawRange(false);
  }

  /** Scrolls the least needed to bring the row at `index` fully into view. */
  reveal(index: number): void {
    if (index < 0 || index >= this.count) return;
    const { rowHeight } = this.options;
    const rowTop = index * rowHeight;
    if (rowTop < this.top) this.scrollTo(rowTop);
    else if (rowTop + rowHeight > this.top + this.visibleHeight) this.scrollTo(rowTop + rowHeight - this.visibleHeight);
    else return;
    this.drawRange(false);
  }

  /** The row a drawn element stands for. */
  indexOf(row: Element): number | undefined {
    return this.indexes.get(row as HTMLElement);
  }

  /** The element drawn for the row at `index`, if it is in the DOM. */
  rowElement(index: number): HTMLElement | undefined {
    return this.shown.get(index);
  }

  /** How many rows stand in view at once, the last one possibly cut. */
  get pageSize(): number {
    return Math.max(1, Math.floor(this.visibleHeight / this.options.rowHeight));
  }

  private scrollTo(top: number): void {
    this.top = top;
    if (this.element.scrollTop !== top) this.element.scrollTop = top;
  }

  private drawRange(all: boolean): void {
    const { rowHeight, overscan = 0 } = this.options;
    const first = Math.max(0, Math.floor(this.top / rowHeight) - overscan);
    const end = Math.min(this.count, Math.ceil((this.top + this.options.viewportHeight) / rowHeight) + overscan);
    for (const [index, row] of this.shown) {
      if (index >= first && index < end) continue;
      this.shown.delete(index);
      this.indexes.delete(row);
      row.remove();
      this.free.push(row);
    }
    let before: HTMLElement | null = null;
    // From the last row up, so that each row goes in before the one below it: DOM order is row order.
    for (let index = end - 1; index >= first; index--) {
      let row = this.shown.get(index);
      if (!row || all) {
        row ??= this.free.pop() ?? this.options.createRow();
        row.style.top = `${index * rowHeight}px`;
        this.options.render(row, index);
        this.shown.set(index, row);
        this.indexes.set(row, index);
      }
      if (row.nextSibling !== before || row.parentElement !== this.spacer) this.spacer.insertBefore(row, before);
      before = row;
    }
  }
}
