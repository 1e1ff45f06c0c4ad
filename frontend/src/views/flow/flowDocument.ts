// The flow document as qap gives it (`qap mf <name> -f json`, the first of `flows`), read into
// plain values the view can trust: every field has its type, whatever the answer held. Names and
// captions are kept as they are; they reach the page only as text.
import { asRecord, list, text, textsOf } from '../shared/values';

export type Side = 'top' | 'bottom' | 'left' | 'right';

/** A place in Studio Pro: x and y are the centre. */
export interface StoredPlace {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

export interface Value {
  readonly name: string;
  readonly value: string;
}

export interface FlowParameter {
  readonly name: string;
  readonly type: string;
  readonly layout?: StoredPlace;
}

export interface FlowStep {
  readonly id: string;
  readonly kind: string;
  readonly category: string;
  readonly activity?: string;
  readonly summary: string;
  readonly action: string;
  readonly values: readonly Value[];
  readonly output?: string;
  readonly color: string | null;
  readonly parent: string | null;
  readonly disabled: boolean;
  readonly technical: boolean;
  readonly calls: string | null;
  readonly entities: readonly string[];
  readonly documentation?: string;
  readonly source?: string;
  readonly layout?: StoredPlace;
}

/** The stored shape of a line: the sides it leaves and enters, and its Bézier control offsets. */
export interface ConnectionLayout {
  readonly fromSide?: Side;
  readonly toSide?: Side;
  readonly curve?: readonly [number, number, number, number];
}

export interface FlowConnection {
  readonly from: string;
  readonly to: string;
  readonly label?: string;
  /** Absent for a normal connection; "rollback" or "without-rollback" for an error connection. */
  readonly error?: string;
  readonly layout?: ConnectionLayout;
}

export interface FlowNote {
  readonly text: string;
  readonly attachedTo: readonly string[];
  readonly layout?: StoredPlace;
}

export interface FlowDocument {
  readonly qualifiedName: string;
  readonly name: string;
  readonly module: string;
  readonly folder: string;
  readonly kind: string;
  readonly excluded: boolean;
  readonly documentation: string;
  readonly parameters: readonly FlowParameter[];
  readonly returns: string;
  readonly source: string;
  readonly steps: readonly FlowStep[];
  readonly connections: readonly FlowConnection[];
  readonly notes: readonly FlowNote[];
}

/** The flow of a `flow` message, or none when the value is not a flow at all. */
export function readFlow(value: unknown): FlowDocument | undefined {
  if (!isRecord(value)) return undefined;
  const qualifiedName = text(value.qualifiedName);
  if (!qualifiedName) return undefined;
  // A step id that comes twice would give two boxes one key; the first one stands.
  const seen = new Set<string>();
  const steps = list(value.steps).flatMap((entry) => {
    const step = readStep(entry);
    if (!step || seen.has(step.id)) return [];
    seen.add(step.id);
    return [step];
  });
  const name = text(value.name) || afterFirstDot(qualifiedName);
  return {
    qualifiedName,
    name,
    module: text(value.module),
    folder: text(value.folder),
    kind: text(value.kind) || 'microflow',
    excluded: value.excluded === true,
    documentation: text(value.documentation),
    parameters: list(value.parameters).flatMap((entry) => {
      if (!isRecord(entry)) return [];
      return [{ name: text(entry.name), type: text(entry.type), ...placeField(entry.layout) }];
    }),
    returns: text(value.returns),
    source: text(value.source),
    steps,
    connections: list(value.connections).flatMap(readConnection),
    notes: list(value.notes).flatMap((entry) => {
      if (!isRecord(entry)) return [];
      const attachedTo = textsOf(entry.attachedTo);
      return [{ text: text(entry.text), attachedTo, ...placeField(entry.layout) }];
    }),
  };
}

/** Whether any step has a Studio Pro position: only then can the flow be drawn as Studio Pro does. */
export function hasStoredLayout(flow: FlowDocument): boolean {
  return flow.steps.some((step) => step.layout !== undefined);
}

/** "ACT_Order" for "Sales.ACT_Order". */
export function afterFirstDot(qualifiedName: string): string {
  const dot = qualifiedName.indexOf('.');
  return dot < 0 ? qualifiedName : qualifiedName.slice(dot + 1);
}

function readStep(value: unknown): FlowStep | undefined {
  if (!isRecord(value)) return undefined;
  const id = text(value.id);
  if (!id) return undefined;
  const summary = text(value.summary);
  const optional: { -readonly [K in 'activity' | 'output' | 'documentation' | 'source']?: string } = {};
  for (const key of ['activity', 'output', 'documentation', 'source'] as const) {
    if (typeof value[key] === 'string' && value[key] !== '') optional[key] = value[key] as string;
  }
  return {
    id,
    kind: text(value.kind) || 'action',
    category: text(value.category) || 'other',
    ...optional,
    summary,
    action: typeof value.action === 'string' ? value.action : summary,
    values: list(value.values).flatMap((entry) => (isRecord(entry) ? [{ name: text(entry.name), value: text(entry.value) }] : [])),
    color: nonEmpty(value.color),
    parent: nonEmpty(value.parent),
    disabled: value.disabled === true,
    technical: value.technical === true,
    calls: nonEmpty(value.calls),
    entities: list(value.entities).filter((entity): entity is string => typeof entity === 'string' && entity !== ''),
    ...placeField(value.layout),
  };
}

function readConnection(value: unknown): FlowConnection[] {
  if (!isRecord(value)) return [];
  const from = text(value.from);
  const to = text(value.to);
  if (!from || !to) return [];
  const connection: { -readonly [K in keyof FlowConnection]: FlowConnection[K] } = { from, to };
  if (typeof value.label === 'string' && value.label !== '') connection.label = value.label;
  if (typeof value.error === 'string') connection.error = value.error;
  const layout = readConnectionLayout(value.layout);
  if (layout) connection.layout = layout;
  return [connection];
}

const SIDES = new Set<string>(['top', 'bottom', 'left', 'right']);

function readConnectionLayout(value: unknown): ConnectionLayout | undefined {
  if (!isRecord(value)) return undefined;
  const layout: { -readonly [K in keyof ConnectionLayout]: ConnectionLayout[K] } = {};
  if (typeof value.fromSide === 'string' && SIDES.has(value.fromSide)) layout.fromSide = value.fromSide as Side;
  if (typeof value.toSide === 'string' && SIDES.has(value.toSide)) layout.toSide = value.toSide as Side;
  const curve = value.curve;
  if (Array.isArray(curve) && curve.length === 4 && curve.every((n) => typeof n === 'number' && Number.isFinite(n))) {
    layout.curve = [curve[0], curve[1], curve[2], curve[3]];
  }
  return Object.keys(layout).length ? layout : undefined;
}

function placeField(value: unknown): { layout?: StoredPlace } {
  if (!isRecord(value)) return {};
  const { x, y, width, height } = value;
  const finite = (n: unknown): n is number => typeof n === 'number' && Number.isFinite(n);
  if (!finite(x) || !finite(y) || !finite(width) || !finite(height) || width <= 0 || height <= 0) return {};
  return { layout: { x, y, width, height } };
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return asRecord(value) === value;
}

function nonEmpty(value: unknown): string | null {
  return typeof value === 'string' && value !== '' ? value : null;
}
