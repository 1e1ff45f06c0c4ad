// ELK's option sets for the diagram. Large graphs get a quicker set: with the full one, network-
// simplex node placement across the module containers grows much faster than the graph. Measured
// with elkjs on generated models (modules of 25 entities, 1.5 associations per entity), warm:
// 100 entities 0.8 s (quick set 0.5 s), 200: 1.8 s (1.1 s), 300: 6.9 s (2.6 s), 500: 28 s
// (1.9 s), 2,000: a stack overflow (quick set 10 s). The choice depends only on the graph's
// size, so the same model always gets the same picture.
import type { LayoutOptions } from 'elkjs/lib/elk-api.js';

const LAYERED: LayoutOptions = {
  'elk.algorithm': 'layered',
  'elk.direction': 'RIGHT',
  'elk.hierarchyHandling': 'INCLUDE_CHILDREN',
  'elk.edgeRouting': 'ORTHOGONAL',
  'elk.spacing.nodeNode': '32',
  'elk.spacing.edgeNode': '18',
  'elk.spacing.edgeEdge': '12',
  'elk.layered.spacing.nodeNodeBetweenLayers': '56',
  'elk.layered.spacing.edgeNodeBetweenLayers': '20',
  'elk.layered.spacing.edgeEdgeBetweenLayers': '12',
  'elk.layered.nodePlacement.strategy': 'NETWORK_SIMPLEX',
  'elk.edgeLabels.inline': 'true',
  'elk.json.shapeCoords': 'ROOT',
  'elk.json.edgeCoords': 'ROOT',
};

export const MODULE_PADDING: LayoutOptions = { 'elk.padding': '[top=36,left=18,bottom=18,right=18]' };

export const PACKING: LayoutOptions = {
  'elk.algorithm': 'rectpacking',
  'elk.hierarchyHandling': 'SEPARATE_CHILDREN',
  'elk.aspectRatio': '1.4',
  'elk.padding': '[top=0,left=0,bottom=0,right=0]',
  'elk.spacing.nodeNode': '24',
};

export const ISLANDS: LayoutOptions = { ...PACKING, 'elk.spacing.nodeNode': '40' };

/** From this many boxes and lines together the quick set is used (about 160 entities). */
export const QUICK_FROM = 400;

const QUICK: LayoutOptions = {
  ...LAYERED,
  'elk.layered.nodePlacement.strategy': 'BRANDES_KOEPF',
  'elk.layered.thoroughness': '1',
};

export interface GraphSize {
  readonly nodes: number;
  readonly edges: number;
}

export function rootOptions(size: GraphSize): LayoutOptions {
  return size.nodes + size.edges >= QUICK_FROM ? QUICK : LAYERED;
}
