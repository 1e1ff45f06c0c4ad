// Work over a long list without holding the page's one thread: the items are handled in slices
// of a few milliseconds each, and the page gets its turn (input, painting) between them. A newer
// run of the same work makes the older one stop at its next slice.
//
//   const build = new SlicedWork();
//   const finished = await build.run(items, (item) => tbody.append(rowOf(item)));
//
//   const done = await inSlices(boxes, (box) => drawBox(box), { isCurrent: () => run === runs });
//   if (!done) return;   // a newer run took over

import { nextTask } from '../../common/nextTask';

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

/** Gives the page the thread: the rest runs as a task of its own, so input and painting come in between. */
export const pause = nextTask;

/** How long a slice of nodes may take from going in to the page's next turn after it rendered. */
const RENDER_BUDGET_MS = 40;

/**
 * Puts prepared nodes into the parent a few at a time, with a pause for the page between: the
 * page styles and lays out what goes in before it paints again, which for thousands of nodes
 * would be one long task. `first` nodes go in first; each later slice holds as many as the ones
 * before took to go in and render within the budget (styling new SVG elements costs from a few
 * microseconds a node on a quiet machine to many times that on a busy one). True when all went
 * in while the run was current.
 */
export async function appendInSlices(parent: Node, nodes: readonly Node[], first: number, isCurrent: () => boolean = () => true): Promise<boolean> {
  let count = Math.max(1, first);
  let start = 0;
  while (start < nodes.length) {
    const began = performance.now();
    const part = nodes.slice(start, start + count);
    if (part.length === 1) parent.appendChild(part[0]);
    else {
      const fragment = document.createDocumentFragment();
      fragment.append(...part);
      parent.appendChild(fragment);
    }
    start += part.length;
    // Of a drawing in several slices, the last renders too before the caller goes on, so that its
    // rendering is not added to the caller's next work.
    if (start >= nodes.length && nodes.length <= first) break;
    await afterPaint();
    if (!isCurrent()) return false;
    // Waiting for the frame counts too: a slice is never made larger than it should be.
    const each = (performance.now() - began) / part.length;
    count = Math.max(1, Math.min(2 * count, Math.floor(RENDER_BUDGET_MS / Math.max(each, 1e-3))));
  }
  return isCurrent();
}

function nextFrame(run: () => void): void {
  if (typeof window === 'object' && window.requestAnimationFrame) window.requestAnimationFrame(run);
  else setTimeout(run, 16);
}

/** Settles after the page has painted once more (a frame, then a task after it). */
export function afterPaint(): Promise<void> {
  return new Promise((resolve) => nextFrame(() => setTimeout(resolve, 0)));
}
