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
/** Members around kept texts that are still written at once; a message with more is written in slices. */
const SPLICE_LIMIT = 10_000;
const TOO_LARGE = new Error('too large to write at once');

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
 * The value's text with every kept value in it written as its kept text, when it holds one and
 * the rest is small; else undefined (and what JSON.stringify refuses is left to the writer).
 */
function withKeptTexts(value: unknown): string | undefined {
  const texts: string[] = [];
  // Written as a string that no answer holds, then replaced by the kept text.
  const mark = `\u0000kept-${Math.random().toString(36).slice(2)}-`;
  let members = 0;
  let text: string | undefined;
  try {
    text = JSON.stringify(value, (_key, member: unknown) => {
      if (++members > SPLICE_LIMIT) throw TOO_LARGE;
      const kept = keptText(member);
      if (kept === undefined) return member;
      texts.push(kept);
      return `${mark}${texts.length - 1}`;
    });
  } catch {
    return undefined;
  }
  if (!texts.length || text === undefined) return undefined;
  const written = JSON.stringify(mark).slice(1, -1).replace(/[\\^$.*+?()[\]{}|]/g, '\\$&');
  return text
    .split(new RegExp(`"${written}(\\d+)"`))
    .map((part, i) => (i % 2 ? texts[Number(part)] : part))
    .join('');
}
