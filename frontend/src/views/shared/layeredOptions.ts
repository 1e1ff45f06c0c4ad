// The root options of ELK's layered layout that the domain model and flow diagrams start from,
// and the faster set for large graphs. NETWORK_SIMPLEX node placement gives the calmest picture
// but grows badly with size (seconds past a few hundred nodes, a stack overflow at thousands), so
// large graphs take BRANDES_KOEPF placement with less effort spent on crossings. The choice goes by
// a size the caller fixes per document, so one document always gets the same layout.
//
//   layoutOptions: layeredOptions(flow.steps.length, 200, { 'elk.spacing.nodeNode': '22' })

export type LayoutOptions = Readonly<Record<string, string>>;

export const LAYERED_ROOT_OPTIONS: LayoutOptions = {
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

/** What the faster set changes. */
export const FAST_LAYERED_CHANGES: LayoutOptions = {
  'elk.layered.nodePlacement.strategy': 'BRANDES_KOEPF',
  'elk.layered.thoroughness': '1',
};

/** The root options with the view's changes, made faster when `size` passes `fastFrom`. */
export function layeredOptions(size: number, fastFrom: number, changes: LayoutOptions = {}): LayoutOptions {
  return { ...LAYERED_ROOT_OPTIONS, ...changes, ...(size >= fastFrom ? FAST_LAYERED_CHANGES : {}) };
}
