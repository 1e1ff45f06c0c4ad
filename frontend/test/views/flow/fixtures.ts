// Small flow documents for the flow view's tests, written as compactly as the cases need.
import { readFlow, type FlowDocument } from '../../../src/views/flow/flowDocument';

type StepSpec = Record<string, unknown> & { id: string };

/** A step: `action` unless said, summary = id unless said. */
export function step(id: string, extra: Record<string, unknown> = {}): StepSpec {
  return { id, kind: 'action', category: 'other', summary: id, values: [], ...extra };
}

/** A connection "a>b", with its extra fields. */
export function link(from: string, to: string, extra: Record<string, unknown> = {}) {
  return { from, to, ...extra };
}

export function flowOf(parts: {
  steps: StepSpec[];
  connections?: ReturnType<typeof link>[];
  notes?: unknown[];
  parameters?: unknown[];
  name?: string;
}): FlowDocument {
  const name = parts.name ?? 'Sales.ACT_Test';
  const flow = readFlow({
    qualifiedName: name,
    name: name.slice(name.indexOf('.') + 1),
    module: name.slice(0, name.indexOf('.')),
    folder: '',
    kind: 'microflow',
    parameters: parts.parameters ?? [],
    steps: parts.steps,
    connections: parts.connections ?? [],
    notes: parts.notes ?? [],
  });
  if (!flow) throw new Error('not a flow');
  return flow;
}

/** Widths of a monospaced font: 6 per character, 7 when bold. */
export const mono = (text: string, bold: boolean) => Array.from(text).length * (bold ? 7 : 6);
