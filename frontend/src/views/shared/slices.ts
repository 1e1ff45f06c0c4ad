// Work over a long list without holding the page's one thread: the items are handled in slices
// of a few milliseconds each, and the page gets its turn (input, painting) between them. A newer
// run of the same work makes the older one stop at its next slice.
//
//   const build = new SlicedWork();
//   const finished = await build.run(items, (item) => tbody.append(rowOf(item)));

/** How long one slice may run before the page gets its turn. */
const SLICE_MS = 12;

const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

export class SlicedWork {
  private generation = 0;

  /** Handles every item in order; gives false when a newer run (or `cancel`) overtook this one. */
  async run<T>(items: readonly T[], each: (item: T, index: number) => void, sliceMs = SLICE_MS): Promise<boolean> {
    const mine = ++this.generation;
    let start = performance.now();
    for (let index = 0; index < items.length; index++) {
      if (index > 0 && performance.now() - start >= sliceMs) {
        await nextTask();
        if (mine !== this.generation) return false;
        start = performance.now();
      }
      each(items[index], index);
    }
    return mine === this.generation;
  }

  cancel(): void {
    this.generation++;
  }
}
