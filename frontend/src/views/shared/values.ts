// Reading values of unknown shape (the host's messages, qap's answers) without trusting them:
// a field of the wrong type reads as empty instead of failing later.

/** The value as a record of fields, or an empty one. */
export function asRecord(value: unknown): Record<string, unknown> {
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
}

/** The value as a list, or an empty one. */
export function list(value: unknown): unknown[] {
  return Array.isArray(value) ? value : [];
}

/** A text as it is, or the empty text. */
export function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

export type JsonObject = Readonly<Record<string, unknown>>;

/** The objects of a list; anything else in it is dropped. */
export const objectsOf = (value: unknown): JsonObject[] =>
  Array.isArray(value) ? value.filter((item): item is JsonObject => !!item && typeof item === 'object' && !Array.isArray(item)) : [];

/** The texts of a list; anything else in it is dropped. */
export const textsOf = (value: unknown): string[] => (Array.isArray(value) ? value.filter((item): item is string => typeof item === 'string') : []);
