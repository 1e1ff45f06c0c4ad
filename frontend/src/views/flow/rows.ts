// The rows under a step's caption: what Details mode shows of its values, and the parameters that
// the start event carries in both modes.
import type { FlowDocument, FlowStep, Value } from './flowDocument';

/** One row per parameter: "$Order" and its type. */
export function parameterRows(flow: FlowDocument): Value[] {
  return flow.parameters.map((parameter) => ({ name: `$${parameter.name}`, value: parameter.type }));
}

/** The start event's parameters, the action when it says more than the summary, the values, the output. */
export function detailRows(flow: FlowDocument, step: FlowStep): Value[] {
  const rows: Value[] = step.kind === 'start' ? parameterRows(flow) : [];
  if ((step.kind === 'action' || step.kind === 'loop') && step.action !== '' && step.action !== step.summary) {
    rows.push({ name: 'Action', value: step.action });
  }
  rows.push(...step.values);
  if (step.output) rows.push({ name: 'Output', value: step.output });
  return rows;
}
