// How big a circle is: entities grow with their association and inheritance links, so the hubs
// of the model stand out; enumerations and flows stay small.
import type { GraphNode, NodeKind } from '../graph';
import type { Link } from '../links';

const MAX_RADIUS = 38;
const MIN_RADIUS = 5;
const GROWTH = 6.5;
const SMALL_RADIUS = 9;

export function isEntityKind(kind: NodeKind): boolean {
  return kind !== 'enumeration' && kind !== 'microflow' && kind !== 'nanoflow';
}

/** Links per node: each link counts once at each of its ends; entities count only associations and generalizations. */
export function linkCounts(nodes: readonly GraphNode[], links: readonly Link[]): Map<string, number> {
  const kinds = new Map(nodes.map((node) => [node.id, node.kind]));
  const counts = new Map(nodes.map((node) => [node.id, 0]));
  const add = (id: string, link: Link) => {
    const kind = kinds.get(id);
    if (kind === undefined) return;
    if (isEntityKind(kind) && link.kind !== 'association' && link.kind !== 'generalization') return;
    counts.set(id, (counts.get(id) ?? 0) + 1);
  };
  for (const link of links) {
    add(link.source, link);
    if (link.target !== link.source) add(link.target, link);
  }
  return counts;
}

export function radius(kind: NodeKind, links: number): number {
  return isEntityKind(kind) ? Math.min(MAX_RADIUS, Math.max(MIN_RADIUS, GROWTH * Math.sqrt(links))) : SMALL_RADIUS;
}
