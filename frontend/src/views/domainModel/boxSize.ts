// The size of a diagram box, from the widths of its texts in the diagram's 12px font: wide enough
// for the bold name and for every row's name and type side by side. A text wider than
// MAX_TEXT_WIDTH is drawn cut to it (`boxText`): a project's names can be thousands of characters
// long, and WebKit lays such an SVG text out so slowly that every redraw took many seconds.
import { cappedWidth, fitText } from '../shared/textMeasure';
import type { Row } from './graph';

export const HEADER_HEIGHT = 28;
export const ROW_HEIGHT = 18;
/** Padding under the header and above the box's bottom, together. */
export const ROWS_PADDING = 8;
const MIN_WIDTH = 90;
const SIDE_PADDING = 20;
const TYPE_GAP = 20;
/** The most one text of a box, line label, module frame or circle takes in the drawing; about 65 bold characters. */
export const MAX_TEXT_WIDTH = 480;

export type Measure = (text: string, bold?: boolean) => number;

export interface BoxSize {
  readonly width: number;
  readonly height: number;
}

export function boxSize(name: string, rows: readonly Row[], measure: Measure): BoxSize {
  let width = Math.max(MIN_WIDTH, shownWidth(name, measure, true) + SIDE_PADDING);
  for (const row of rows) {
    const type = row.type ? TYPE_GAP + shownWidth(row.type, measure) : 0;
    width = Math.max(width, shownWidth(row.name, measure, row.required) + SIDE_PADDING + type);
  }
  return { width: Math.ceil(width), height: HEADER_HEIGHT + (rows.length ? ROW_HEIGHT * rows.length + ROWS_PADDING : 0) };
}

/** The width the text takes in the drawing: its own, or MAX_TEXT_WIDTH when it is cut. */
export function shownWidth(text: string, measure: Measure, bold = false): number {
  return cappedWidth(text, MAX_TEXT_WIDTH, (part) => measure(part, bold));
}

/** The text as the drawing shows it: whole, or cut with "…" to MAX_TEXT_WIDTH. */
export function boxText(text: string, bold = false): string {
  return fitText(text, MAX_TEXT_WIDTH, bold);
}
