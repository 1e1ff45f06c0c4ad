// The graph both drawings show: which nodes and links are drawn for the model, the usage, the
// switches, the chosen modules and the focus. Flows appear only through their links; a node of a
// module that is off appears as a stub when a shown node links to it.
import { shortName, type DomainModel, type EntityKind, type FlowKind, type Usage } from './documents';
import type { FlowTable } from './flowTable';
import { baseLinks, flowLinks, type FlowSwitches, type Link } from './links';

export type NodeKind = EntityKind | 'enumeration' | FlowKind;

export interface Row {
  readonly name: string;
  readonly type: string;
  readonly required: boolean;
}

export interface GraphNode {
  readonly id: string;
  readonly module: string;
  readonly name: string;
  readonly kind: NodeKind;
  /** In a module that is off: grey, dashed, without rows. */
  readonly stub: boolean;
  readonly rows: readonly Row[];
}

export interface Graph {
  readonly nodes: readonly GraphNode[];
  readonly links: readonly Link[];
}

export interface GraphInput extends FlowSwitches {
  readonly model: DomainModel;
  readonly usage: Usage | undefined;
  readonly flows: FlowTable;
  readonly modules: ReadonlySet<string>;
  readonly attributes: boolean;
  readonly enumerations: boolean;
  readonly focus?: string;
}

export function isFlowKind(kind: NodeKind): kind is FlowKind {
  return kind === 'microflow' || kind === 'nanoflow';
}

export function buildGraph(input: GraphInput): Graph {
  const { model, flows } = input;
  const nodes = new Map<string, GraphNode>();
  for (const entity of model.entities) {
    const rows = entity.attributes.map((attribute) => ({
      name: attribute.name,
      type: attribute.enumeration ? shortName(attribute.enumeration) : attribute.type,
      required: attribute.required,
    }));
    nodes.set(entity.qualifiedName, { id: entity.qualifiedName, module: entity.module, name: entity.name, kind: entity.kind, stub: false, rows });
  }
  if (input.enumerations) {
    for (const enumeration of model.enumerations) {
      const rows = enumeration.values.map((value) => ({ name: value.name, type: '', required: false }));
      nodes.set(enumeration.qualifiedName, {
        id: enumeration.qualifiedName,
        module: enumeration.module,
        name: enumeration.name,
        kind: 'enumeration',
        stub: false,
        rows,
      });
    }
  }
  const flowNodes = new Set<string>();
  const flowLinkList = flowLinks(model, input.usage, input);
  for (const link of flowLinkList) {
    const id = link.kind === 'handler' ? link.target : link.source;
    if (nodes.has(id)) continue;
    const flow = flows.get(id);
    if (!flow) continue;
    nodes.set(id, { id, module: flow.module, name: flow.name, kind: flow.kind, stub: false, rows: [] });
    flowNodes.add(id);
  }

  const on = (node: GraphNode) => input.modules.has(node.module);
  const candidates = [...baseLinks(model), ...flowLinkList].filter((link) => nodes.has(link.source) && nodes.has(link.target));
  const shown = new Set<string>();
  let links: Link[];
  if (input.focus !== undefined && nodes.has(input.focus)) {
    const focus = input.focus;
    shown.add(focus);
    for (const link of candidates) {
      if (link.source === focus) shown.add(link.target);
      else if (link.target === focus) shown.add(link.source);
    }
    links = candidates.filter((link) => shown.has(link.source) && shown.has(link.target));
  } else {
    for (const node of nodes.values()) if (on(node) && !flowNodes.has(node.id)) shown.add(node.id);
    links = candidates.filter((link) => shown.has(link.source) || shown.has(link.target));
    for (const link of links) {
      shown.add(link.source);
      shown.add(link.target);
    }
  }
  const drawn: GraphNode[] = [];
  for (const node of nodes.values()) {
    if (!shown.has(node.id)) continue;
    const stub = !on(node);
    drawn.push(stub || !input.attributes ? { ...node, stub, rows: [] } : node);
  }
  return { nodes: drawn, links };
}
