// Reading a laid-out ELK graph back: every node and edge by id, at any depth of containers.
//
//   const { nodes, edges } = indexLaidOut(laidOut);
//   const at = nodes.get(box.id);
import type { ElkExtendedEdge, ElkNode } from 'elkjs/lib/elk-api.js';

export interface LaidOutIndex {
  readonly nodes: Map<string, ElkNode>;
  readonly edges: Map<string, ElkExtendedEdge>;
}

export function indexLaidOut(root: ElkNode): LaidOutIndex {
  const nodes = new Map<string, ElkNode>();
  const edges = new Map<string, ElkExtendedEdge>();
  const visit = (node: ElkNode) => {
    nodes.set(node.id, node);
    for (const edge of node.edges ?? []) edges.set(edge.id, edge);
    for (const child of node.children ?? []) visit(child);
  };
  visit(root);
  return { nodes, edges };
}
