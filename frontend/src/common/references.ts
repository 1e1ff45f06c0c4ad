// Model references: how plans, annotations and context menus name an element of the model.
// Pure, so that the extension and the view scripts read and write them the same way.

export interface ModelRef {
  readonly kind: string;
  /** The qualified name; for a step, the flow's. */
  readonly name: string;
  /** The step's id, for kind "step". */
  readonly step?: string;
  /** The step's caption when the reference was written. */
  readonly hint?: string;
}

function quoted(hint: string): string {
  return `"${hint.replace(/\\/g, '\\\\').replace(/"/g, '\\"')}"`;
}

/** The reference as qap and the user read it: `entity:Sales.Order`, `step:Sales.ACT_X#4 "Commit"`. */
export function referenceText(ref: ModelRef): string {
  if (ref.kind !== 'step') return `${ref.kind}:${ref.name}`;
  const base = `step:${ref.name}#${ref.step ?? ''}`;
  return ref.hint ? `${base} ${quoted(ref.hint)}` : base;
}

/** The key that notes are matched by: names and step ids without regard to case, hints left out. */
export function referenceKey(ref: ModelRef): string {
  if (ref.kind !== 'step') return `${ref.kind}:${ref.name.toLowerCase()}`;
  return `step:${ref.name.toLowerCase()}#${(ref.step ?? '').toLowerCase()}`;
}

/** A reference from a value of unknown shape (a message, a qap answer), or none. */
export function asModelRef(value: unknown): ModelRef | undefined {
  if (!value || typeof value !== 'object') return undefined;
  const { kind, name, step, hint } = value as Record<string, unknown>;
  if (typeof kind !== 'string' || typeof name !== 'string' || kind === '' || name === '') return undefined;
  if (kind !== 'step') return { kind, name };
  if (typeof step !== 'string' || step === '') return undefined;
  return typeof hint === 'string' && hint !== '' ? { kind, name, step, hint } : { kind, name, step };
}
