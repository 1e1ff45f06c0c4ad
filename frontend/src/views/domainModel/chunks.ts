// Joins of thousands of items, done a chunk at a time: each chunk of items has a group of its own
// in the layer and is joined there by the shared line and label drawings, one slice per chunk, so
// a redraw never holds the page and still keys every element by id.
import { select } from 'd3-selection';
import type { Layer } from '../shared/diagramFrame';
import { inSlices } from '../shared/slices';

export const CHUNK = 250;

export async function joinInChunks<T>(
  layer: Layer,
  items: readonly T[],
  join: (group: Layer, chunk: readonly T[]) => void,
  isCurrent: () => boolean,
): Promise<boolean> {
  const count = Math.ceil(items.length / CHUNK);
  const root = layer.node()!;
  const groups = [...root.querySelectorAll<SVGGElement>(':scope > g.chunk')];
  for (const extra of groups.splice(count)) extra.remove();
  while (groups.length < count) {
    const group = document.createElementNS('http://www.w3.org/2000/svg', 'g');
    group.setAttribute('class', 'chunk');
    root.append(group);
    groups.push(group);
  }
  return inSlices(
    groups,
    (group, i) => join(select(group) as unknown as Layer, items.slice(i * CHUNK, (i + 1) * CHUNK)),
    { isCurrent, budget: 1 },
  );
}
