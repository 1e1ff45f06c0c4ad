// The flows the view knows: every flow of the usage document, and a record made up from its name
// for each event-handler microflow that the usage lacks (it failed, or has not arrived yet), so a
// handler can be drawn and named before and without the usage.
import { moduleOf, shortName, type DomainModel, type FlowKind, type EntityUse, type Usage } from './documents';

export interface FlowRecord {
  readonly qualifiedName: string;
  readonly module: string;
  readonly name: string;
  readonly kind: FlowKind;
  readonly entities: readonly EntityUse[];
}

/** Flow id → its record. */
export type FlowTable = ReadonlyMap<string, FlowRecord>;

const FLOW_PREFIX = 'flow:';

/** The node id of a flow: "flow:" and its qualified name. */
export function flowId(qualifiedName: string): string {
  return FLOW_PREFIX + qualifiedName;
}

export function isFlowId(id: string): boolean {
  return id.startsWith(FLOW_PREFIX);
}

/** An id as it is shown: without the "flow:" of flows. */
export function shownId(id: string): string {
  return isFlowId(id) ? id.slice(FLOW_PREFIX.length) : id;
}

export function buildFlowTable(model: DomainModel, usage: Usage | undefined): FlowTable {
  const table = new Map<string, FlowRecord>();
  for (const flow of usage?.flows ?? []) table.set(flowId(flow.qualifiedName), flow);
  for (const entity of model.entities) {
    for (const handler of entity.eventHandlers) {
      const id = flowId(handler.microflow);
      if (table.has(id)) continue;
      table.set(id, {
        qualifiedName: handler.microflow,
        module: moduleOf(handler.microflow),
        name: shortName(handler.microflow),
        kind: 'microflow',
        entities: [],
      });
    }
  }
  return table;
}
