// The details pane: the selected step with its values, entities and MDL, or without a selection
// the flow itself with its parameters, the flows it calls and the entities it uses. Headings whose
// list would be empty are left out.
import { element, nameElement } from '../shared/dom';
import type { MovedTest } from '../overlay/badges';
import type { OverlayLayer } from '../overlay/overlayLayer';
import { activityCaption } from './activities';
import type { FlowDocument, FlowStep, Value } from './flowDocument';
import { flowRef } from './header';
import { detailRows } from './rows';

export interface DetailsActions {
  clearSelection(): void;
  openFlow(name: string): void;
  openEntity(id: string): void;
}

export interface DetailsContext {
  readonly overlay: OverlayLayer;
  readonly moved: MovedTest;
  readonly actions: DetailsActions;
}

export function stepRef(flow: FlowDocument, step: FlowStep) {
  return { kind: 'step', name: flow.qualifiedName, step: step.id, ...(step.summary ? { hint: step.summary } : {}) };
}

/** Where each pane was last scrolled to, from its own scroll events. */
const scrolledTo = new WeakMap<HTMLElement, number>();

/**
 * Fills the pane. The pane keeps its scroll position unless `fromTop`. Reading or setting the
 * position lays out the whole page at once (the workbench around the frame too), so the position
 * is known from the pane's scroll events and set only when the pane is not at the top already.
 */
export function renderDetails(
  pane: HTMLElement,
  flow: FlowDocument | undefined,
  step: FlowStep | undefined,
  context: DetailsContext,
  fromTop = false,
): void {
  if (!scrolledTo.has(pane)) {
    scrolledTo.set(pane, 0);
    pane.addEventListener('scroll', () => scrolledTo.set(pane, pane.scrollTop), { passive: true });
  }
  pane.replaceChildren(...(flow ? (step ? stepDetails(flow, step, context) : flowDetails(flow, context)) : []));
  if (fromTop && scrolledTo.get(pane) !== 0) {
    pane.scrollTop = 0;
    scrolledTo.set(pane, 0);
  }
}

function stepDetails(flow: FlowDocument, step: FlowStep, { overlay, moved, actions }: DetailsContext): HTMLElement[] {
  const close = element('button', 'close', '×');
  close.type = 'button';
  close.setAttribute('aria-label', 'Close');
  close.addEventListener('click', () => actions.clearSelection());
  const parts: HTMLElement[] = [close, nameElement('h2', '', step.summary, 'lines')];
  const caption = activityCaption(step.activity);
  if (caption) parts.push(element('p', 'dim', caption));
  if (step.disabled) parts.push(element('p', 'dim', 'Disabled in Studio Pro'));
  if (step.documentation) parts.push(element('p', 'doc', step.documentation));
  parts.push(...overlay.section(stepRef(flow, step), `${step.summary} in ${flow.name}`, moved));
  if (step.calls) parts.push(element('h3', '', 'Opens'), linkParagraph(step.calls, () => actions.openFlow(step.calls!)));
  const values = [...detailRows(flow, step), ...(step.color ? [{ name: 'Color', value: step.color }] : [])];
  if (values.length) parts.push(element('h3', '', 'Values'), ...values.map(valueRow));
  if (step.entities.length) {
    parts.push(element('h3', '', 'Entities'), ...step.entities.map((entity) => linkParagraph(entity, () => actions.openEntity(entity))));
  }
  if (step.source) parts.push(element('h3', '', 'MDL'), element('pre', 'mdl', step.source));
  return parts;
}

function flowDetails(flow: FlowDocument, { overlay, actions }: DetailsContext): HTMLElement[] {
  const parts: HTMLElement[] = [nameElement('h2', '', flow.name, 'lines'), element('p', 'dim', flow.qualifiedName)];
  if (flow.documentation) parts.push(element('p', 'doc', flow.documentation));
  parts.push(...overlay.section(flowRef(flow), flow.name));
  if (flow.parameters.length) {
    parts.push(element('h3', '', 'Parameters'), ...flow.parameters.map((parameter) => valueRow({ name: `$${parameter.name}`, value: parameter.type })));
  }
  if (flow.returns) parts.push(element('h3', '', 'Returns'), element('p', '', flow.returns));
  const calls = distinctSorted(flow.steps.flatMap((step) => (step.calls ? [step.calls] : [])));
  if (calls.length) parts.push(element('h3', '', 'Calls'), ...calls.map((name) => linkParagraph(name, () => actions.openFlow(name))));
  const entities = distinctSorted(flow.steps.flatMap((step) => step.entities));
  if (entities.length) parts.push(element('h3', '', 'Entities'), ...entities.map((entity) => linkParagraph(entity, () => actions.openEntity(entity))));
  if (flow.source) parts.push(element('h3', '', 'MDL'), element('pre', 'mdl', flow.source));
  return parts;
}

/** A dim name over its value, line breaks kept. */
function valueRow(row: Value): HTMLElement {
  const item = element('div', 'attribute');
  item.append(nameElement('div', 'dim', row.name), element('div', 'value', row.value));
  return item;
}

function linkParagraph(text: string, act: () => void): HTMLElement {
  const link = element('button', 'link', text);
  link.type = 'button';
  link.addEventListener('click', act);
  const paragraph = element('p');
  paragraph.append(link);
  return paragraph;
}

function distinctSorted(values: readonly string[]): string[] {
  return [...new Set(values)].sort();
}
