// A value's JSON text without holding the page's one thread for long: a domain model of a few
// megabytes takes JSON.stringify a task of tens of milliseconds. The text is written a few
// kilobytes at a time (json-ext's chunked writer, which follows JSON.stringify), and the caller
// gets its thread back between slices. Small values, nearly all, are done within the first slice,
// at once. A value read with its text kept (`keepText`) is written as that text, unchanged: a
// message holding one is not written out again, and counts as large.
//
//   const written = writeJsonInSlices(message);
//   const text = written.done ? written.text : await written.text;

import { stringifyChunked } from '@discoveryjs/json-ext';
import { keptText } from '../../common/jsonInSlices';
import { nextTask } from '../../common/nextTask';

const SLICE_MS = 12;
/** Characters the writer gives at a time (well under a millisecond of work). */
const CHUNK = 16 * 1024;

export type JsonWriting = { readonly done: true; readonly text: string | undefined } | { readonly done: false; readonly text: Promise<string> };

export interface JsonWriteOptions {
  /** Milliseconds of work before the thread is given back; default 12. */
  readonly budget?: number;
  /** Gives the thread back; by default a task of its own. */
  readonly pause?: () => Promise<void>;
}

/**
 * The first slice is written now (and what JSON.stringify refuses in it is refused now, as a
 * TypeError); the rest, if any, in later slices.
 */
export function writeJsonInSlices(value: unknown, options: JsonWriteOptions = {}): JsonWriting {
  // What JSON.stringify gives no text for, alone.
  if (value === undefined || typeof value === 'function' || typeof value === 'symbol') return { done: true, text: undefined };
  const spliced = withKeptTexts(value);
  if (spliced !== undefined) return { done: false, text: Promise.resolve(spliced) };
  const budget = options.budget ?? SLICE_MS;
  const pause = options.pause ?? nextTask;
  const chunks = stringifyChunked(value, { highWaterMark: CHUNK });
  const parts: string[] = [];
  const slice = (): boolean => {
    const start = Date.now();
    for (;;) {
      const next = chunks.next();
      if (next.done) return true;
      parts.push(next.value);
      // A chunk short of full is the last one, and the end follows at once: a small value is
      // always done in the first slice, however long that took.
      if (next.value.length >= CHUNK && Date.now() - start >= budget) return false;
    }
  };
  if (slice()) return { done: true, text: parts.join('') };
  const rest = async (): Promise<string> => {
    do await pause();
    while (!slice());
    return parts.join('');
  };
  return { done: false, text: rest() };
}

/**
 * The value's text when it, or one of its own members, was read with its text kept (a panel's
 * message holds an answer as a member): the kept texts stand as they came, the few other members
 * are written by JSON.stringify. Else undefined, without writing anything.
 */
function withKeptTexts(value: unknown): string | undefined {
  const whole = keptText(value);
  if (whole !== undefined) return whole;
  if (typeof value !== 'object' || value === null || typeof (value as { toJSON?: unknown }).toJSON === 'function') return undefined;
  const members = Array.isArray(value) ? (value as unknown[]) : Object.values(value);
  if (!members.some((member) => keptText(member) !== undefined)) return undefined;
  const write = (member: unknown): string | undefined => keptText(member) ?? JSON.stringify(member);
  if (Array.isArray(value)) return `[${members.map((member) => write(member) ?? 'null').join(',')}]`;
  const parts: string[] = [];
  for (const [key, member] of Object.entries(value)) {
    const text = write(member);
    if (text !== undefined) parts.push(`${JSON.stringify(key)}:${text}`);
  }
  return `{${parts.join(',')}}`;
}
