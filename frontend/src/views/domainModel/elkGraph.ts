// The diagram's ELK graph: boxes grouped in a container per module, the loose boxes of a module
// packed in a container of their own, modules without links packed together as islands; and the
// layout's answer read back as boxes and lines in absolute coordinates.
import type { ElkExtendedEdge, ElkNode } from 'elkjs/lib/elk-api.js';
import type { Point } from '../shared/polyline';
import type { GraphNode } from './graph';
import type { Link } from './links';
import { ISLANDS, MODULE_PADDING, PACKING, rootOptions } from './layoutOptions';
import { shownWidth, type BoxSize } from './boxSize';
import { indexLaidOut } from '../shared/elkResult';

export interface Box extends GraphNode {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface Line extends Link {
  points: Point[];
}

export interface Layout {
  readonly boxes: Box[];
  readonly lines: Line[];
}

const LABEL_PADDING = 12;
const LABEL_HEIGHT = 16;

export function elkGraph(
  nodes: readonly GraphNode[],
  links: readonly Link[],
  sizeOf: (node: GraphNode) => BoxSize,
  labelWidth: (text: string) => number,
): ElkNode {
  const linked = new Set<string>();
  for (const link of links) {
    linked.add(link.source);
    linked.add(link.target);
  }
  const modules = new Map<string, GraphNode[]>();
  for (const node of nodes) {
    const members = modules.get(node.module);
    if (members) members.push(node);
    else modules.set(node.module, [node]);
  }
  const leaf = (node: GraphNode): ElkNode => ({ id: node.id, ...sizeOf(node) });
  const children: ElkNode[] = [];
  const islands: ElkNode[] = [];
  for (const [module, members] of modules) {
    const inner = members.filter((node) => linked.has(node.id)).map(leaf);
    const loose = members.filter((node) => !linked.has(node.id)).map(leaf);
    const id = `module:${module}`;
    if (!inner.length) {
      islands.push({ id, layoutOptions: { ...PACKING, ...MODULE_PADDING }, children: loose });
      continue;
    }
    if (loose.length) inner.push({ id: `loose:${module}`, layoutOptions: PACKING, children: loose });
    children.push({ id, layoutOptions: MODULE_PADDING, children: inner });
  }
  if (islands.length) children.push({ id: 'islands', layoutOptions: ISLANDS, children: islands });
  const edges: ElkExtendedEdge[] = links.map((link) => ({
    id: link.id,
    sources: [link.source],
    targets: [link.target],
    ...(link.label ? { labels: [{ text: link.label, width: shownWidth(link.label, labelWidth) + LABEL_PADDING, height: LABEL_HEIGHT }] } : {}),
  }));
  return { id: 'root', layoutOptions: rootOptions({ nodes: nodes.length, edges: links.length }), children, edges };
}

/** Boxes take their place from their ELK node, lines their points from their edge's sections. */
export function readLayout(laidOut: ElkNode, nodes: readonly GraphNode[], links: readonly Link[]): Layout {
  const { nodes: placed, edges } = indexLaidOut(laidOut);
  const boxes = nodes.map((node) => {
    const at = placed.get(node.id);
    return { ...node, x: at?.x ?? 0, y: at?.y ?? 0, width: at?.width ?? 0, height: at?.height ?? 0 };
  });
  const lines = links.map((link) => {
    const points: Point[] = [];
    for (const section of edges.get(link.id)?.sections ?? []) {
      points.push({ x: section.startPoint.x, y: section.startPoint.y });
      for (const bend of section.bendPoints ?? []) points.push({ x: bend.x, y: bend.y });
      points.push({ x: section.endPoint.x, y: section.endPoint.y });
    }
    return { ...link, points };
  });
  return { boxes, lines };
}
