// Appending many rows without holding the page's thread, which frames share with the workbench:
// the first rows at once, the rest in slices between tasks. A newer append through the same
// appender stops the one it overtakes, so a redraw never mixes rows of two drawings.
//
//   const rows = new SlicedAppender();
//   await rows.append(tbody, documents, (document) => documentRow(document), { afterSlice: restoreScroll });

export interface SliceOptions {
  /** Rows appended before the first pause (default 300). */
  readonly first?: number;
  /** Rows per later slice (default 300). */
  readonly slice?: number;
  /** After each slice, the first one included. */
  readonly afterSlice?: () => void;
}

export class SlicedAppender {
  private generation = 0;

  /** Gives true once every item is appended, false when a newer append or `cancel` stopped it. */
  append<T>(parent: Node, items: readonly T[], build: (item: T) => Node, options: SliceOptions = {}): Promise<boolean> {
    const generation = ++this.generation;
    const first = options.first ?? 300;
    const slice = options.slice ?? 300;
    let next = 0;
    const appendUpTo = (end: number) => {
      const fragment = document.createDocumentFragment();
      for (; next < Math.min(end, items.length); next++) fragment.append(build(items[next]));
      parent.appendChild(fragment);
      options.afterSlice?.();
    };
    appendUpTo(first);
    if (next >= items.length) return Promise.resolve(true);
    return new Promise((resolve) => {
      const step = () => {
        if (generation !== this.generation) return resolve(false);
        appendUpTo(next + slice);
        if (next >= items.length) resolve(true);
        else setTimeout(step, 0);
      };
      setTimeout(step, 0);
    });
  }

  /** Stops the append under way, if any. */
  cancel(): void {
    this.generation++;
  }
}
