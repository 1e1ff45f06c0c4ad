// The links between the nodes, the same for both drawings: generalizations, enumeration uses and
// associations from the domain model (the base links), and the event handlers and entity uses of
// flows (the flow links).
import type { Association, DomainModel, Usage } from './documents';
import { flowId } from './flowTable';

export type LinkKind = 'generalization' | 'enumeration' | 'association' | 'handler' | 'uses-entity';

export interface Link {
  readonly id: string;
  readonly kind: LinkKind;
  readonly source: string;
  readonly target: string;
  readonly label: string;
  readonly sourceEnd: string;
  readonly targetEnd: string;
  /** Both ends own the association: arrows at both ends. */
  readonly both: boolean;
  /** How a flow uses the entity (uses-entity links). */
  readonly uses?: readonly string[];
}

export interface FlowSwitches {
  readonly eventHandlers: boolean;
  readonly microflows: boolean;
  readonly nanoflows: boolean;
}

function link(id: string, kind: LinkKind, source: string, target: string, extra: Partial<Link> = {}): Link {
  return { id, kind, source, target, label: '', sourceEnd: '', targetEnd: '', both: false, ...extra };
}

/** "*" and "*" for a set; "1" and "1" for a reference both own; else "*" and "1". */
export function associationEnds(association: Pick<Association, 'type' | 'owner'>): { sourceEnd: string; targetEnd: string } {
  if (association.type === 'ReferenceSet') return { sourceEnd: '*', targetEnd: '*' };
  if (association.owner === 'Both') return { sourceEnd: '1', targetEnd: '1' };
  return { sourceEnd: '*', targetEnd: '1' };
}

const baseCache = new WeakMap<DomainModel, readonly Link[]>();

/** Entity by entity its generalization and enumeration uses, then the associations in document order. */
export function baseLinks(model: DomainModel): readonly Link[] {
  const cached = baseCache.get(model);
  if (cached) return cached;
  const links: Link[] = [];
  for (const entity of model.entities) {
    if (entity.extends) links.push(link(`extends:${entity.qualifiedName}`, 'generalization', entity.qualifiedName, entity.extends));
    const seen = new Set<string>();
    for (const attribute of entity.attributes) {
      const enumeration = attribute.enumeration;
      if (!enumeration || seen.has(enumeration)) continue;
      seen.add(enumeration);
      links.push(link(`uses:${entity.qualifiedName}:${enumeration}`, 'enumeration', entity.qualifiedName, enumeration));
    }
  }
  for (const association of model.associations) {
    links.push(
      link(`association:${association.qualifiedName}`, 'association', association.from, association.to, {
        label: association.name,
        ...associationEnds(association),
        both: association.owner === 'Both',
      }),
    );
  }
  baseCache.set(model, links);
  return links;
}

/**
 * The handler links (one per entity and microflow, labelled with its moments and events) when
 * event handlers are on, then the entity uses of the flows whose kind is on, except where a
 * handler link already joins the same flow and entity.
 */
export function flowLinks(model: DomainModel, usage: Usage | undefined, switches: FlowSwitches): Link[] {
  const links: Link[] = [];
  const joined = new Set<string>();
  if (switches.eventHandlers) {
    for (const entity of model.entities) {
      const labels = new Map<string, string[]>();
      for (const handler of entity.eventHandlers) {
        const texts = labels.get(handler.microflow);
        const text = `${handler.moment} ${handler.event}`;
        if (texts) texts.push(text);
        else labels.set(handler.microflow, [text]);
      }
      for (const [microflow, texts] of labels) {
        const flow = flowId(microflow);
        links.push(link(`handler:${entity.qualifiedName}:${microflow}`, 'handler', entity.qualifiedName, flow, { label: texts.join(', ') }));
        joined.add(`${flow}\n${entity.qualifiedName}`);
      }
    }
  }
  for (const flow of usage?.flows ?? []) {
    if (!(flow.kind === 'nanoflow' ? switches.nanoflows : switches.microflows)) continue;
    const id = flowId(flow.qualifiedName);
    for (const use of flow.entities) {
      if (joined.has(`${id}\n${use.name}`)) continue;
      links.push(link(`use:${flow.qualifiedName}:${use.name}`, 'uses-entity', id, use.name, { uses: use.uses }));
    }
  }
  return links;
}
