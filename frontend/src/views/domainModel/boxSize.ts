// The size of a diagram box, from the widths of its texts in the diagram's 12px font: wide enough
// for the bold name and for every row's name and type side by side.
import type { Row } from './graph';

export const HEADER_HEIGHT = 28;
export const ROW_HEIGHT = 18;
/** Padding under the header and above the box's bottom, together. */
export const ROWS_PADDING = 8;
const MIN_WIDTH = 90;
const SIDE_PADDING = 20;
const TYPE_GAP = 20;

export type Measure = (text: string, bold?: boolean) => number;

export interface BoxSize {
  readonly width: number;
  readonly height: number;
}

export function boxSize(name: string, rows: readonly Row[], measure: Measure): BoxSize {
  let width = Math.max(MIN_WIDTH, measure(name, true) + SIDE_PADDING);
  for (const row of rows) {
    const type = row.type ? TYPE_GAP + measure(row.type) : 0;
    width = Math.max(width, measure(row.name, row.required) + SIDE_PADDING + type);
  }
  return { width: Math.ceil(width), height: HEADER_HEIGHT + (rows.length ? ROW_HEIGHT * rows.length + ROWS_PADDING : 0) };
}
