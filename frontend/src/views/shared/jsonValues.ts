// Reading JSON from the panel into complete values: a missing or mistyped field becomes its
// empty form, so that drawing never meets undefined, and names stay plain text.

export type JsonObject = Readonly<Record<string, unknown>>;

export const textOf = (value: unknown): string => (typeof value === 'string' ? value : '');

/** The objects of a list; anything else in it is dropped. */
export const objectsOf = (value: unknown): JsonObject[] =>
  Array.isArray(value) ? value.filter((item): item is JsonObject => !!item && typeof item === 'object' && !Array.isArray(item)) : [];

/** The texts of a list; anything else in it is dropped. */
export const textsOf = (value: unknown): string[] => (Array.isArray(value) ? value.filter((item): item is string => typeof item === 'string') : []);
