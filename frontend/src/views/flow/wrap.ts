// Wrapping the boxes' texts into lines of a measured width: word by word, a word too wide for a
// line cut into pieces, a line break in the text ending the line, and past the line limit the
// last line shortened to end with "…".
import { fittingLength, widthUpTo } from '../shared/textMeasure';

/** The width of a text in the diagram's font; bold or not. */
export type Measure = (text: string, bold: boolean) => number;

export interface WrapOptions {
  readonly width: number;
  readonly maxLines: number;
  readonly bold: boolean;
}

const ELLIPSIS = '…';

export function wrapText(text: string, options: WrapOptions, measure: Measure): string[] {
  const { width, maxLines, bold } = options;
  if (maxLines < 1) return [];
  const fits = (line: string) => measure(line, bold) <= width;
  // A line is as wide as its words and the spaces between them, so each word is measured once
  // (and cached by the caller) instead of every longer line again.
  const space = measure(' ', bold);
  const lines: string[] = [];
  for (const paragraph of text.split(/\r\n|\r|\n/)) {
    let line = '';
    let lineWidth = 0;
    for (const word of paragraph.split(/\s+/)) {
      if (word === '') continue;
      // A word of thousands of characters is measured only as far as a line needs.
      const wordWidth = widthUpTo(word, width, (part) => measure(part, bold));
      const joinedWidth = line === '' ? wordWidth : lineWidth + space + wordWidth;
      if (joinedWidth <= width) {
        line = line === '' ? word : `${line} ${word}`;
        lineWidth = joinedWidth;
        continue;
      }
      if (line !== '') lines.push(line);
      const pieces = wordWidth <= width ? [word] : cutWord(word, fits, maxLines + 1 - lines.length);
      line = pieces.pop() ?? '';
      lineWidth = measure(line, bold);
      lines.push(...pieces);
      if (lines.length > maxLines) break;
    }
    if (line !== '') lines.push(line);
    // Enough for the limit and the one line that shows there is more.
    if (lines.length > maxLines) break;
  }
  if (lines.length <= maxLines) return lines;
  const kept = lines.slice(0, maxLines);
  kept[maxLines - 1] = shortened(kept[maxLines - 1], fits);
  return kept;
}

/**
 * The word in pieces that each fit, each the longest that does (at least one character); no more
 * than `limit` pieces, as past them no line is shown.
 */
function cutWord(word: string, fits: (text: string) => boolean, limit: number): string[] {
  const chars = Array.from(word);
  const pieces: string[] = [];
  for (let start = 0; start < chars.length && pieces.length < limit; ) {
    const end = start + Math.max(1, fittingLength(chars, fits, start));
    pieces.push(chars.slice(start, end).join(''));
    start = end;
  }
  return pieces;
}

/** The line cut until it fits with "…" after it. */
function shortened(line: string, fits: (text: string) => boolean): string {
  const chars = Array.from(line);
  while (chars.length && !fits(`${chars.join('').trimEnd()}${ELLIPSIS}`)) chars.pop();
  return `${chars.join('').trimEnd()}${ELLIPSIS}`;
}
