// The Auto layout's ELK graph and reading its result back. Loops with steps inside are nested ELK
// nodes padded to make room for their own title and rows; start events go into the first layer;
// edge labels only reserve room (the drawing places its labels itself).
import type { ElkExtendedEdge, ElkNode } from '../shared/elkLayout';
import type { Point } from '../shared/polyline';
import { autoBox, type SizedContent } from './autoBoxes';
import { containerIds, type Drawing, type FlowBox, type FlowLine } from './boxes';
import type { FlowGraph } from './graph';
import { flowRootOptions, LABEL_MAX_WIDTH } from './layoutOptions';
import type { Measure } from './wrap';
import { indexLaidOut } from '../shared/elkResult';
import { cappedWidth } from '../shared/textMeasure';

export interface AutoPlan {
  readonly graph: FlowGraph;
  readonly sizes: ReadonlyMap<string, SizedContent>;
  readonly containers: ReadonlySet<string>;
  readonly elk: ElkNode;
}

const LABEL_PADDING = 12;
const LABEL_HEIGHT = 16;

/** Sizes every box and builds the graph ELK lays out; `stepCount` (the flow's) picks the option set. */
export function planAuto(graph: FlowGraph, stepCount: number, measure: Measure): AutoPlan {
  const containers = containerIds(graph.nodes);
  const sizes = new Map<string, SizedContent>();
  for (const node of graph.nodes) sizes.set(node.id, autoBox(node, containers.has(node.id), measure));
  const children = new Map<string | null, ElkNode[]>();
  const elkNodes = new Map<string, ElkNode>();
  for (const node of graph.nodes) {
    const { width, height } = sizes.get(node.id)!;
    let elkNode: ElkNode;
    if (containers.has(node.id)) {
      elkNode = {
        id: node.id,
        layoutOptions: {
          'elk.padding': `[top=${height + 14},left=18,bottom=18,right=18]`,
          'elk.nodeSize.constraints': 'MINIMUM_SIZE',
          'elk.nodeSize.minimum': `(${width},${height})`,
        },
        children: [],
      };
    } else {
      elkNode = { id: node.id, width, height };
      if (node.kind === 'start') elkNode.layoutOptions = { 'elk.layered.layering.layerConstraint': 'FIRST' };
    }
    elkNodes.set(node.id, elkNode);
    const siblings = children.get(node.parent);
    if (siblings) siblings.push(elkNode);
    else children.set(node.parent, [elkNode]);
  }
  for (const [parent, nested] of children) if (parent !== null) elkNodes.get(parent)!.children = nested;
  const edges: ElkExtendedEdge[] = graph.links.map((link) => {
    const edge: ElkExtendedEdge = { id: link.id, sources: [link.source], targets: [link.target] };
    if (link.label) edge.labels = [{ text: link.label, width: cappedWidth(link.label, LABEL_MAX_WIDTH, (part) => measure(part, false)) + LABEL_PADDING, height: LABEL_HEIGHT }];
    return edge;
  });
  const elk: ElkNode = { id: 'root', layoutOptions: { ...flowRootOptions(stepCount) }, children: children.get(null) ?? [], edges };
  return { graph, sizes, containers, elk };
}

/** The boxes and lines of a laid-out graph (all coordinates absolute). */
export function readAuto(plan: AutoPlan, laidOut: ElkNode): Drawing {
  const { nodes: placed, edges } = indexLaidOut(laidOut);
  const boxes: FlowBox[] = [];
  for (const node of plan.graph.nodes) {
    const at = placed.get(node.id);
    const sized = plan.sizes.get(node.id);
    if (!at || !sized) continue;
    boxes.push({
      ...node,
      x: at.x ?? 0,
      y: at.y ?? 0,
      width: at.width ?? sized.width,
      height: at.height ?? sized.height,
      content: sized.content,
      container: plan.containers.has(node.id),
    });
  }
  const lines: FlowLine[] = plan.graph.links.map((link) => ({ ...link, points: edgePoints(edges.get(link.id)) }));
  return { boxes, lines, studio: false };
}

function edgePoints(edge: ElkExtendedEdge | undefined): Point[] {
  const points: Point[] = [];
  for (const section of edge?.sections ?? []) {
    points.push(section.startPoint, ...(section.bendPoints ?? []), section.endPoint);
  }
  return points.map(({ x, y }) => ({ x, y }));
}
