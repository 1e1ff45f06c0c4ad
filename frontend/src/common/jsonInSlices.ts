// Reading a large JSON text without holding the page's one thread for long: a text of a few
// megabytes (a domain model of thousands of entities) takes JSON.parse a task of well over 50 ms.
// The large objects and arrays are walked here, member by member, and every member of a size
// JSON.parse handles quickly goes to JSON.parse; the caller gets its thread back between slices.
// The value is the one JSON.parse gives, and text that JSON.parse refuses is refused.
//
//   const value = await parseJsonInSlices(stdout);          // a SyntaxError for text that is not JSON
//   const value = await parseJsonInSlices(stdout, { pause: () => nextTask() });
//   const model = await parseJsonInSlices(stdout, { keepText: true });   // keptText(model) === stdout

import { nextTask } from './nextTask';

/** Values of at most this many characters go to JSON.parse whole (well under a millisecond). */
const PIECE = 32 * 1024;
const SLICE_MS = 12;

export interface JsonSliceOptions {
  /** Milliseconds of work before the thread is given back; default 12. */
  readonly budget?: number;
  /** Gives the thread back; by default a task of its own. */
  readonly pause?: () => Promise<void>;
  /** Values of at most this many characters go to JSON.parse whole; default 32 KB. */
  readonly piece?: number;
  /**
   * Remembers the text of a large object or array read, for `keptText`: a message holding it then
   * crosses to a frame as that text, not written out again. The value must not change afterwards.
   */
  readonly keepText?: boolean;
}

/** Values read with `keepText`, each with the text it was read from. */
const keptTexts = new WeakMap<object, string>();

/** The text that `value` was read from with `keepText`, if it was. */
export function keptText(value: unknown): string | undefined {
  return typeof value === 'object' && value !== null ? keptTexts.get(value) : undefined;
}

export async function parseJsonInSlices(text: string, options: JsonSliceOptions = {}): Promise<unknown> {
  const piece = options.piece ?? PIECE;
  if (text.length <= piece) return JSON.parse(text);
  const value = await readInSlices(text, piece, options);
  if (options.keepText && typeof value === 'object' && value !== null) keptTexts.set(value, text);
  return value;
}

async function readInSlices(text: string, piece: number, options: JsonSliceOptions): Promise<unknown> {
  const budget = options.budget ?? SLICE_MS;
  const pause = options.pause ?? nextTask;
  const steps = new SlicedReader(text, piece).document();
  for (;;) {
    const start = Date.now();
    let step = steps.next();
    while (!step.done && Date.now() - start < budget) step = steps.next();
    if (step.done) return step.value;
    await pause();
  }
}

const QUOTE = 0x22;
const COMMA = 0x2c;
const COLON = 0x3a;
const OPEN_BRACE = 0x7b;
const CLOSE_BRACE = 0x7d;
const OPEN_BRACKET = 0x5b;
const CLOSE_BRACKET = 0x5d;
const BACKSLASH = 0x5c;

/** Reads the text's large containers itself; each step is one member. */
class SlicedReader {
  constructor(
    private readonly text: string,
    private readonly piece: number,
  ) {}

  *document(): Generator<void, unknown, void> {
    const [value, end] = yield* this.value(this.skipSpace(0));
    const after = this.skipSpace(end);
    if (after !== this.text.length) this.fail(after);
    return value;
  }

  /** The value that starts at `start`, and where it ends. */
  private *value(start: number): Generator<void, [unknown, number], void> {
    const text = this.text;
    const first = text.charCodeAt(start);
    if (first === OPEN_BRACE || first === OPEN_BRACKET) {
      // Small enough for JSON.parse whole when it closes within a piece; else read here.
      const end = this.closeWithin(start, start + this.piece);
      if (end > 0) return [JSON.parse(text.slice(start, end)), end];
      return first === OPEN_BRACKET ? yield* this.array(start) : yield* this.object(start);
    }
    const end = first === QUOTE ? this.stringEnd(start) : this.literalEnd(start);
    return [JSON.parse(text.slice(start, end)), end];
  }

  private *array(start: number): Generator<void, [unknown[], number], void> {
    const items: unknown[] = [];
    let at = this.skipSpace(start + 1);
    if (this.text.charCodeAt(at) === CLOSE_BRACKET) return [items, at + 1];
    for (;;) {
      const [item, end] = yield* this.value(at);
      items.push(item);
      yield;
      at = this.skipSpace(end);
      const next = this.text.charCodeAt(at);
      if (next === CLOSE_BRACKET) return [items, at + 1];
      if (next !== COMMA) this.fail(at);
      at = this.skipSpace(at + 1);
    }
  }

  private *object(start: number): Generator<void, [Record<string, unknown>, number], void> {
    const record: Record<string, unknown> = {};
    let at = this.skipSpace(start + 1);
    if (this.text.charCodeAt(at) === CLOSE_BRACE) return [record, at + 1];
    for (;;) {
      if (this.text.charCodeAt(at) !== QUOTE) this.fail(at);
      const keyEnd = this.stringEnd(at);
      const key = JSON.parse(this.text.slice(at, keyEnd)) as string;
      at = this.skipSpace(keyEnd);
      if (this.text.charCodeAt(at) !== COLON) this.fail(at);
      const [member, end] = yield* this.value(this.skipSpace(at + 1));
      // As JSON.parse makes it: an own member, even one named "__proto__".
      if (key === '__proto__') Object.defineProperty(record, key, { value: member, writable: true, enumerable: true, configurable: true });
      else record[key] = member;
      yield;
      at = this.skipSpace(end);
      const next = this.text.charCodeAt(at);
      if (next === CLOSE_BRACE) return [record, at + 1];
      if (next !== COMMA) this.fail(at);
      at = this.skipSpace(at + 1);
    }
  }

  /**
   * After the mark that closes the container opening at `start`, when it comes before `limit`;
   * else 0. Only the nesting is followed: JSON.parse checks the rest.
   */
  private closeWithin(start: number, limit: number): number {
    const text = this.text;
    const stop = Math.min(limit, text.length);
    let depth = 0;
    for (let at = start; at < stop; at++) {
      const c = text.charCodeAt(at);
      if (c === QUOTE) at = this.stringEnd(at) - 1;
      else if (c === OPEN_BRACE || c === OPEN_BRACKET) depth++;
      else if ((c === CLOSE_BRACE || c === CLOSE_BRACKET) && --depth === 0) return at + 1;
    }
    return 0;
  }

  /** After the closing quote of the string that opens at `start`. */
  private stringEnd(start: number): number {
    const text = this.text;
    let at = start;
    for (;;) {
      at = text.indexOf('"', at + 1);
      if (at < 0) this.fail(text.length);
      let backslashes = 0;
      while (text.charCodeAt(at - 1 - backslashes) === BACKSLASH) backslashes++;
      if (backslashes % 2 === 0) return at + 1;
    }
  }

  /** Where a number or a literal ends: at the next mark. */
  private literalEnd(start: number): number {
    let at = start;
    while (at < this.text.length && !isMark(this.text.charCodeAt(at))) at++;
    if (at === start) this.fail(start);
    return at;
  }

  private skipSpace(start: number): number {
    let at = start;
    while (at < this.text.length && isSpace(this.text.charCodeAt(at))) at++;
    return at;
  }

  private fail(at: number): never {
    throw new SyntaxError(`Unexpected ${at < this.text.length ? 'character' : 'end'} in JSON at position ${at}`);
  }
}

/** JSON's own four: space, tab, line feed, carriage return. */
function isSpace(c: number): boolean {
  return c === 0x20 || c === 0x09 || c === 0x0a || c === 0x0d;
}

/** What ends a number or a literal. */
function isMark(c: number): boolean {
  return isSpace(c) || c === COMMA || c === CLOSE_BRACE || c === CLOSE_BRACKET || c === COLON;
}
