// The taken parts of the graph's picture, so that names and labels go only where they cover
// nothing already placed. Greedy: the first to ask gets the place. Rectangles are kept in a grid
// of cells, so a thousand names are placed without comparing each with every other.

export interface Rectangle {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

export class FreeSpace {
  private readonly cells = new Map<number, Rectangle[]>();

  /** `cell`: the grid's cell size, about the size of a name. */
  constructor(private readonly cell = 40) {}

  /** Marks the rectangle as taken, whatever it overlaps. */
  block(rectangle: Rectangle): void {
    this.each(rectangle, (key) => {
      const list = this.cells.get(key);
      if (list) list.push(rectangle);
      else this.cells.set(key, [rectangle]);
      return true;
    });
  }

  /** Takes the rectangle if it overlaps nothing taken (touching edges do not overlap). */
  take(rectangle: Rectangle): boolean {
    const free = this.each(rectangle, (key) => {
      for (const other of this.cells.get(key) ?? []) if (overlaps(rectangle, other)) return false;
      return true;
    });
    if (free) this.block(rectangle);
    return free;
  }

  /** Visits the cells the rectangle covers while `visit` says go on; false if it stopped. */
  private each(rectangle: Rectangle, visit: (key: number) => boolean): boolean {
    const x1 = Math.floor(rectangle.x / this.cell);
    const x2 = Math.floor((rectangle.x + rectangle.width) / this.cell);
    const y1 = Math.floor(rectangle.y / this.cell);
    const y2 = Math.floor((rectangle.y + rectangle.height) / this.cell);
    // One number per cell: a text key per cell and ask was most of the placing's time.
    for (let x = x1; x <= x2; x++) for (let y = y1; y <= y2; y++) if (!visit(x * CELLS_PER_ROW + y)) return false;
    return true;
  }
}

/** Far more cells than a drawing has in a column, so that every cell's number is its own. */
const CELLS_PER_ROW = 2 ** 26;

function overlaps(a: Rectangle, b: Rectangle): boolean {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
