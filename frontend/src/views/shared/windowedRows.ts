// Long lists and tables with only the rows in view (and a screenful around them) in the page:
// a spacer above and one below stand for the rest, so the scroll bar is that of the whole list,
// and a scroll or a resize builds the rows that came into view. Thousands of rows then cost no
// more to draw, restyle or lay out than a screenful.
//
//   const rows = new WindowedRows(scroller, { spacer: (height) => spacerRow(height, columns), heights: { item: 22 } });
//   rows.show(tbody, items.map((item) => ({ kind: 'item', build: () => itemRow(item) })));
//
// Rows of one kind have one height: it is measured from the first one built and the spacers
// follow it. Rows must therefore not wrap.

export interface WindowedRow {
  /** Rows of a kind share a height. */
  readonly kind: string;
  build(): HTMLElement;
}

export interface WindowOptions {
  /** An empty row of the given height that stands for the rows not built. */
  readonly spacer: (height: number) => HTMLElement;
  /** The heights to start from, by kind, until rows of the kind have been measured. */
  readonly heights: Readonly<Record<string, number>>;
  /** Pixels built beyond each edge of the view (default: one view height). */
  readonly overscan?: number;
  /** After each build, with the index of the first row in view. */
  readonly rendered?: (firstInView: number) => void;
}

export class WindowedRows {
  private rows: readonly WindowedRow[] = [];
  private container: HTMLElement | undefined;
  private tops: number[] = [0];
  private readonly heights = new Map<string, number>();
  private readonly measured = new Set<string>();
  private scheduled = false;
  private built = { first: 0, end: 0 };

  constructor(
    readonly scroller: HTMLElement,
    private readonly options: WindowOptions,
  ) {
    for (const [kind, height] of Object.entries(options.heights)) this.heights.set(kind, height);
    scroller.addEventListener('scroll', () => this.schedule(), { passive: true });
    if (typeof ResizeObserver === 'function') new ResizeObserver(() => this.schedule()).observe(scroller);
  }

  /**
   * Shows these rows in the container (a `tbody` or a list element inside the scroller), scrolled
   * to `scrollTop`: read it before the container changed, since reading it lays the page out.
   */
  show(container: HTMLElement, rows: readonly WindowedRow[], scrollTop = 0): void {
    this.container = container;
    this.rows = rows;
    this.layOut();
    container.replaceChildren(...(rows.length ? [this.options.spacer(this.tops[rows.length])] : []));
    this.scroller.scrollTop = scrollTop;
    this.build(true);
  }

  get length(): number {
    return this.rows.length;
  }

  /** The top of a row within the container. */
  rowTop(index: number): number {
    return this.tops[Math.max(0, Math.min(index, this.rows.length))];
  }

  /** The index of the row at that height within the container. */
  rowAt(y: number): number {
    let low = 0;
    let high = this.rows.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (this.tops[middle] <= y) low = middle;
      else high = middle - 1;
    }
    return Math.max(0, low);
  }

  /** Scrolls the least needed to show the row whole. */
  reveal(index: number): void {
    if (index < 0 || index >= this.rows.length) return;
    const offset = this.offset();
    const top = offset + this.tops[index];
    const bottom = offset + this.tops[index + 1];
    if (top < this.scroller.scrollTop) this.scroller.scrollTop = top;
    else if (bottom > this.scroller.scrollTop + this.scroller.clientHeight) this.scroller.scrollTop = bottom - this.scroller.clientHeight;
    this.build(false);
  }

  private schedule(): void {
    if (this.scheduled) return;
    this.scheduled = true;
    const run = () => {
      this.scheduled = false;
      this.build(false);
    };
    if (typeof requestAnimationFrame === 'function') requestAnimationFrame(run);
    else setTimeout(run, 0);
  }

  private layOut(): void {
    this.tops = [0];
    for (const row of this.rows) this.tops.push(this.tops[this.tops.length - 1] + (this.heights.get(row.kind) ?? 20));
  }

  /** Where the container starts within the scroller's content. */
  private offset(): number {
    if (!this.container) return 0;
    return this.container.getBoundingClientRect().top - this.scroller.getBoundingClientRect().top + this.scroller.scrollTop;
  }

  private build(always: boolean): void {
    const container = this.container;
    if (!container || !container.isConnected) return;
    const view = this.scroller.clientHeight || 600;
    const overscan = this.options.overscan ?? view;
    const top = this.scroller.scrollTop - this.offset();
    const first = this.rowAt(top - overscan);
    const end = Math.min(this.rows.length, this.rowAt(top + view + overscan) + 1);
    if (!always && first === this.built.first && end === this.built.end) return;
    this.built = { first, end };
    const elements = this.rows.slice(first, end).map((row) => row.build());
    const total = this.tops[this.rows.length];
    container.replaceChildren(
      ...(first > 0 ? [this.options.spacer(this.tops[first])] : []),
      ...elements,
      ...(end < this.rows.length ? [this.options.spacer(total - this.tops[end])] : []),
    );
    if (this.measure(elements, first)) {
      // A kind was taller or shorter than assumed: the spacers follow its height.
      this.layOut();
      this.build(true);
      return;
    }
    this.options.rendered?.(this.rowAt(top));
  }

  /** Measures the first built row of each kind not measured yet; gives whether a height changed. */
  private measure(elements: readonly HTMLElement[], first: number): boolean {
    let changed = false;
    elements.forEach((element, i) => {
      const kind = this.rows[first + i].kind;
      if (this.measured.has(kind)) return;
      const height = element.getBoundingClientRect().height;
      if (!(height > 0)) return;
      this.measured.add(kind);
      if (Math.abs(height - (this.heights.get(kind) ?? 0)) > 0.5) {
        this.heights.set(kind, height);
        changed = true;
      }
    });
    return changed;
  }
}

/** The spacer of a windowed table: one empty row across its columns. */
export function tableSpacer(height: number, columns: number): HTMLElement {
  const row = document.createElement('tr');
  row.className = 'spacer';
  row.style.height = `${height}px`;
  const cell = document.createElement('td');
  cell.colSpan = columns;
  row.append(cell);
  return row;
}

/**
 * Gives a windowed table fixed columns of these widths: column widths that followed the rows in
 * view would change as the table scrolls.
 */
export function fixColumns(table: HTMLTableElement, widths: readonly number[]): void {
  const columns = document.createElement('colgroup');
  for (const width of widths) {
    const column = document.createElement('col');
    column.style.width = `${width}px`;
    columns.append(column);
  }
  table.style.tableLayout = 'fixed';
  table.style.width = `${widths.reduce((sum, width) => sum + width, 0)}px`;
  table.prepend(columns);
}
