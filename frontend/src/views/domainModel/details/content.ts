// What the details pane says about the selected flow, association, entity or enumeration.
import type { ModelRef } from '../../../common/references';
import { element } from '../../shared/dom';
import { shortName, type Association, type Entity, type Enumeration } from '../documents';
import { isFlowId, type FlowRecord } from '../flowTable';
import { associationEnds, baseLinks } from '../links';
import type { ViewState } from '../state';
import { header, linkButton, row, section } from './parts';

export interface DetailsContext {
  readonly state: ViewState;
  isDrawn(id: string): boolean;
  navigate(id: string): void;
  openFlow(qualifiedName: string): void;
  close(): void;
  toggleFocus(id: string): void;
  overlaySection(ref: ModelRef, label: string): HTMLElement[];
}

/** The pane's content for the selection, or none when there is nothing to say about it. */
export function detailsOf(id: string, context: DetailsContext): HTMLElement[] | undefined {
  const { state } = context;
  const association = state.association(id);
  if (association) return associationDetails(association, context);
  if (isFlowId(id)) {
    const flow = state.flows.get(id);
    return flow && flowDetails(id, flow, context);
  }
  const entity = state.entity(id);
  if (entity) return entityDetails(entity, context);
  const enumeration = state.enumeration(id);
  return enumeration && enumerationDetails(enumeration, context);
}

function nodeHeader(id: string, name: string, dim: string, context: DetailsContext, documentation?: string): HTMLElement[] {
  const focus = context.isDrawn(id) ? { focused: context.state.focus === id, toggle: () => context.toggleFocus(id) } : undefined;
  return header({ name, dim, documentation, closeTooltip: true, close: () => context.close(), focus });
}

function flowDetails(id: string, flow: FlowRecord, context: DetailsContext): HTMLElement[] {
  const { state } = context;
  const out = nodeHeader(id, flow.name, `${flow.module} · ${flow.kind}`, context);
  const open = element('button', 'open-flow', 'Open flow');
  open.type = 'button';
  open.addEventListener('click', () => context.openFlow(flow.qualifiedName));
  out.push(open, ...context.overlaySection({ kind: 'microflow', name: flow.qualifiedName }, flow.qualifiedName));
  const handled: HTMLElement[] = [];
  for (const entity of state.model?.entities ?? []) {
    const texts = entity.eventHandlers.filter((handler) => handler.microflow === flow.qualifiedName).map((handler) => `${handler.moment} ${handler.event}`);
    if (texts.length) handled.push(row([linkButton(entity.qualifiedName, () => context.navigate(entity.qualifiedName))], texts.join(', ')));
  }
  out.push(...section('Event handler of', handled));
  const used = flow.entities.map((use) => row([linkButton(use.name, () => context.navigate(use.name))], use.uses.join(', ')));
  out.push(...section('Entities', used));
  return out;
}

function associationDetails(association: Association, context: DetailsContext): HTMLElement[] {
  const from = shortName(association.from);
  const to = shortName(association.to);
  const out = header({
    name: association.name,
    dim: `${association.module} · association`,
    closeTooltip: false,
    close: () => context.close(),
  });
  const { sourceEnd, targetEnd } = associationEnds(association);
  const between = element('p', 'between');
  between.append(
    linkButton(from, () => context.navigate(association.from), association.from),
    ` ${sourceEnd} → ${targetEnd} `,
    linkButton(to, () => context.navigate(association.to), association.to),
  );
  const type =
    association.type === 'ReferenceSet'
      ? 'Reference set: many to many'
      : association.owner === 'Both'
        ? 'Reference: one to one'
        : `Reference: many ${from} to one ${to}`;
  out.push(
    element('h3', '', 'Between'),
    between,
    element('h3', '', 'Type'),
    element('p', '', type),
    element('p', 'dim', association.owner === 'Both' ? 'Owned by both entities' : `Owned by ${from}`),
  );
  return out;
}

function entityDetails(entity: Entity, context: DetailsContext): HTMLElement[] {
  const { state } = context;
  const out = nodeHeader(entity.qualifiedName, entity.name, `${entity.module} · ${entity.kind}`, context, entity.documentation);
  out.push(...context.overlaySection({ kind: 'entity', name: entity.qualifiedName }, entity.qualifiedName));
  const attributes = entity.attributes.map((attribute) => {
    const line = element('div', 'attribute');
    line.append(element('span', attribute.required ? 'required' : '', attribute.name), ' ');
    const enumeration = attribute.enumeration;
    if (enumeration) line.append(linkButton(enumeration, () => context.navigate(enumeration)));
    else line.append(element('span', 'dim', attribute.type));
    const flags = [
      attribute.required ? 'required' : '',
      attribute.unique ? 'unique' : '',
      attribute.calculated ? 'calculated' : '',
      attribute.default !== undefined ? `default ${attribute.default}` : '',
    ].filter((flag) => flag);
    if (flags.length) line.append(element('div', 'dim', flags.join(', ')));
    if (attribute.documentation) line.append(element('div', 'doc', attribute.documentation));
    return line;
  });
  out.push(...section('Attributes', attributes));
  out.push(...section('Links', linkRows(entity.qualifiedName, false, context)));
  const handlers = entity.eventHandlers.map((handler) =>
    row(
      [linkButton(handler.microflow, () => context.openFlow(handler.microflow))],
      `${handler.moment} ${handler.event}${handler.raiseError ? ', error if it returns false' : ''}`,
    ),
  );
  out.push(...section('Event handlers', handlers));
  const flows = (state.usage?.flows ?? []).flatMap((flow) => {
    const use = flow.entities.find((candidate) => candidate.name === entity.qualifiedName);
    return use ? [row([linkButton(flow.qualifiedName, () => context.openFlow(flow.qualifiedName))], use.uses.join(', '))] : [];
  });
  const title = flows.length === 1 ? 'Used by 1 flow' : flows.length ? `Used by ${flows.length} flows` : 'Used by';
  if (!flows.length) {
    const note = state.usage ? 'No microflow or nanoflow.' : state.problem !== undefined ? 'The flows could not be read.' : 'Reading flows…';
    flows.push(element('p', 'dim', note));
  }
  out.push(...section(title, flows, true));
  if (entity.source) out.push(element('h3', '', 'MDL'), element('pre', '', entity.source));
  return out;
}

function enumerationDetails(enumeration: Enumeration, context: DetailsContext): HTMLElement[] {
  const out = nodeHeader(enumeration.qualifiedName, enumeration.name, `${enumeration.module} · enumeration`, context, enumeration.documentation);
  const values = enumeration.values.map((value) => row([value.name], value.caption !== value.name ? value.caption : undefined));
  out.push(...section('Values', values, true));
  out.push(...section('Used by', linkRows(enumeration.qualifiedName, true, context)));
  if (enumeration.source) out.push(element('h3', '', 'MDL'), element('pre', '', enumeration.source));
  return out;
}

/** The base links that touch the node, each as a link to its other end. */
function linkRows(id: string, enumeration: boolean, context: DetailsContext): HTMLElement[] {
  const model = context.state.model;
  if (!model) return [];
  const rows: HTMLElement[] = [];
  for (const link of baseLinks(model)) {
    if (link.source !== id && link.target !== id) continue;
    if (link.kind === 'enumeration' && !enumeration) continue;
    const outgoing = link.source === id;
    const other = outgoing ? link.target : link.source;
    let dim: string | undefined;
    if (link.kind === 'association') {
      const [mine, theirs] = outgoing ? [link.sourceEnd, link.targetEnd] : [link.targetEnd, link.sourceEnd];
      dim = `${link.label} (${mine} → ${theirs})`;
    } else if (link.kind === 'generalization') {
      dim = outgoing ? 'parent' : 'specialization';
    }
    rows.push(row([linkButton(other, () => context.navigate(other))], dim));
  }
  return rows;
}

