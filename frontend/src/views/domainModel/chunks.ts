// Joins of thousands of items, done a chunk at a time: each chunk of items gets a group of its own,
// joined by the shared line and label drawings apart from the page, one slice per chunk; then all
// groups replace the layer's old ones at once. A redraw never holds the page, and the page paints
// the drawing once instead of once a slice (WebKit repaints all of a drawing that is in view at
// every change to it).
import { select } from 'd3-selection';
import type { Layer } from '../shared/diagramFrame';
import { appendInSlices, inSlices } from '../shared/slices';

export const CHUNK = 125;
/** Chunks put into the page before the first paint; later slices follow what that one took. */
const CHUNKS_PER_PAINT = 2;

export async function joinInChunks<T>(
  layer: Layer,
  items: readonly T[],
  join: (group: Layer, chunk: readonly T[]) => void,
  isCurrent: () => boolean,
): Promise<boolean> {
  const count = Math.ceil(items.length / CHUNK);
  const groups = Array.from({ length: count }, () => {
    const group = document.createElementNS('http://www.w3.org/2000/svg', 'g');
    group.setAttribute('class', 'chunk');
    return group;
  });
  const done = await inSlices(
    groups,
    (group, i) => join(select(group) as unknown as Layer, items.slice(i * CHUNK, (i + 1) * CHUNK)),
    { isCurrent, budget: 1 },
  );
  if (!done) return false;
  const root = layer.node()!;
  root.replaceChildren();
  return appendInSlices(root, groups, CHUNKS_PER_PAINT, isCurrent);
}
