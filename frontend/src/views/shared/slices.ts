// Work over a long list without holding the page's one thread: the items are handled in slices
// of a few milliseconds each, and the page gets its turn (input, painting) between them. A newer
// run of the same work makes the older one stop at its next slice.
//
//   const build = new SlicedWork();
//   const finished = await build.run(items, (item) => tbody.append(rowOf(item)));
//
//   const done = await inSlices(boxes, (box) => drawBox(box), { isCurrent: () => run === runs });
//   if (!done) return;   // a newer run took over

/** How long one slice may run before the page gets its turn. */
const SLICE_MS = 12;

export interface SliceOptions {
  /** Milliseconds of work before the page gets the thread back; default 12. */
  readonly budget?: number;
  /** Checked before every slice; work stops (and gives false) once it says no. */
  readonly isCurrent?: () => boolean;
}

export class SlicedWork {
  private generation = 0;

  /** Handles every item in order; gives false when a newer run (or `cancel`) overtook this one. */
  run<T>(items: readonly T[], each: (item: T, index: number) => void, sliceMs = SLICE_MS): Promise<boolean> {
    const mine = ++this.generation;
    return inSlices(items, each, { budget: sliceMs, isCurrent: () => mine === this.generation });
  }

  cancel(): void {
    this.generation++;
  }
}

/** Runs `work` for every item, in order; true when all were done and the run is still current. */
export async function inSlices<T>(items: readonly T[], work: (item: T, index: number) => void, options: SliceOptions = {}): Promise<boolean> {
  const budget = options.budget ?? SLICE_MS;
  let index = 0;
  while (index < items.length) {
    if (options.isCurrent && !options.isCurrent()) return false;
    const start = performance.now();
    do {
      work(items[index], index);
      index++;
    } while (index < items.length && performance.now() - start < budget);
    if (index < items.length) await pause();
  }
  return !options.isCurrent || options.isCurrent();
}

/** Repeats `step` until it says it is done, in slices; true when it finished and the run is still current. */
export async function repeatInSlices(step: () => boolean, options: SliceOptions = {}): Promise<boolean> {
  const budget = options.budget ?? SLICE_MS;
  for (;;) {
    if (options.isCurrent && !options.isCurrent()) return false;
    const start = performance.now();
    do {
      if (step()) return !options.isCurrent || options.isCurrent();
    } while (performance.now() - start < budget);
    await pause();
  }
}

/**
 * Gives the page the thread: the rest runs as a task of its own, so input and painting come in
 * between. A channel message, because nested timers are clamped to 4 ms each, which a hundred
 * slices would feel.
 */
export function pause(): Promise<void> {
  return new Promise((resolve) => {
    if (typeof MessageChannel !== 'function') {
      setTimeout(resolve, 0);
      return;
    }
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

/**
 * Puts prepared nodes into the parent a few at a time, with a pause for the page between: the
 * page styles and lays out what goes in before it paints again, which for thousands of nodes
 * would be one long task. True when all went in while the run was current.
 */
export async function appendInSlices(parent: Node, nodes: readonly Node[], perSlice: number, isCurrent: () => boolean = () => true): Promise<boolean> {
  for (let start = 0; start < nodes.length; start += perSlice) {
    if (start > 0) {
      await afterPaint();
      if (!isCurrent()) return false;
    }
    const part = nodes.slice(start, start + perSlice);
    if (part.length === 1) parent.appendChild(part[0]);
    else {
      const fragment = document.createDocumentFragment();
      fragment.append(...part);
      parent.appendChild(fragment);
    }
  }
  return isCurrent();
}

/** Settles after the page has painted once more (a frame, then a task after it). */
export function afterPaint(): Promise<void> {
  return new Promise((resolve) => {
    const frame = typeof window === 'object' && window.requestAnimationFrame ? window.requestAnimationFrame.bind(window) : (run: () => void) => setTimeout(run, 16);
    frame(() => setTimeout(resolve, 0));
  });
}
