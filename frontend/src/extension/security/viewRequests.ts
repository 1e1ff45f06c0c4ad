// The change requests of the security views, read with care: a view's message is only JSON, and
// a request whose parts are missing or of the wrong kind must write nothing.

/** One step of an entity access change: give or take one right. */
export interface EntityStep {
  readonly grant: boolean;
  /** "create", "read", "write", "delete", "all", or "read:" / "write:" and a member. */
  readonly right: string;
}

export interface EntityChange {
  readonly entity: string;
  /** The module roles of the rule that changes (one role for a new rule). */
  readonly roles: readonly string[];
  /** The rule's XPath constraint; empty for none. */
  readonly xpath: string;
  readonly steps: readonly EntityStep[];
  /** The view's words for the change, asked as the question. */
  readonly what: string;
}

type Message = Readonly<Record<string, unknown>>;

function textList(value: unknown): string[] | undefined {
  return Array.isArray(value) && value.every((item) => typeof item === 'string' && item !== '') ? (value as string[]) : undefined;
}

function stepOf(value: unknown): EntityStep | undefined {
  if (!value || typeof value !== 'object') return undefined;
  const { grant, right } = value as Message;
  return typeof grant === 'boolean' && typeof right === 'string' && right !== '' ? { grant, right } : undefined;
}

/** The entity access change of an "entityAccess" message; none when it names no entity, role or step. */
export function entityChangeOf(message: Message): EntityChange | undefined {
  const roles = textList(message.roles);
  const steps = Array.isArray(message.steps) ? message.steps.map(stepOf) : [];
  if (typeof message.entity !== 'string' || message.entity === '' || !roles?.length || !steps.length) return undefined;
  if (steps.some((step) => step === undefined)) return undefined;
  return {
    entity: message.entity,
    roles,
    xpath: typeof message.xpath === 'string' ? message.xpath : '',
    steps: steps as EntityStep[],
    what: typeof message.what === 'string' ? message.what : '',
  };
}

/** A text field of a message, or undefined. */
export function textOf(message: Message, field: string): string | undefined {
  const value = message[field];
  return typeof value === 'string' ? value : undefined;
}
