// Long work on the page's one thread, cut into slices of a few milliseconds with a pause for the
// page between them, so that building thousands of elements never holds the window (view frames
// share the thread with the workbench).
//
//   const done = await inSlices(boxes, (box) => drawBox(box), { isCurrent: () => run === runs });
//   if (!done) return;   // a newer run took over

export interface SliceOptions {
  /** Milliseconds of work before the page gets the thread back; default 12. */
  readonly budget?: number;
  /** Checked before every slice; work stops (and gives false) once it says no. */
  readonly isCurrent?: () => boolean;
}

const DEFAULT_BUDGET = 12;

/** Runs `work` for every item, in order; true when all were done. */
export async function inSlices<T>(items: readonly T[], work: (item: T, index: number) => void, options: SliceOptions = {}): Promise<boolean> {
  const budget = options.budget ?? DEFAULT_BUDGET;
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

/** Repeats `step` until it says it is done, in slices; true when it finished. */
export async function repeatInSlices(step: () => boolean, options: SliceOptions = {}): Promise<boolean> {
  const budget = options.budget ?? DEFAULT_BUDGET;
  for (;;) {
    if (options.isCurrent && !options.isCurrent()) return false;
    const start = performance.now();
    do {
      if (step()) return !options.isCurrent || options.isCurrent();
    } while (performance.now() - start < budget);
    await pause();
  }
}

/** Gives the page the thread: the rest runs as a task of its own (a channel message, which no timer clamps), so input and painting come in between. */
export function pause(): Promise<void> {
  return new Promise((resolve) => {
    if (typeof MessageChannel === 'function') {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        channel.port1.close();
        resolve();
      };
      channel.port2.postMessage(null);
    } else {
      setTimeout(resolve, 0);
    }
  });
}
