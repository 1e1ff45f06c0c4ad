// Box sizes and contents for the Auto layout: the title wrapped by what the box holds, an optional
// caption line above it, the rows below it, and an icon on the left. Lengths in diagram units.
import { emptyContent, ICON_SIZE, LINE_HEIGHT, MARGIN, SIDE_PADDING, type BoxContent, type RowContent } from './boxes';
import type { FlowNode } from './graph';
import { wrapText, type Measure } from './wrap';

export interface SizedContent {
  readonly width: number;
  readonly height: number;
  readonly content: BoxContent;
}

const MIN_WIDTH = 56;
const MERGE_SIZE = 16;
const CAPTION_SPACE = 13;
/** The caption is drawn at 10px; it is measured in the 12px font. */
const CAPTION_SCALE = 10 / 12;
const NAME_WIDTH = 130;
const NAME_GAP = 12;
const VALUE_WIDTH = 240;
const VALUE_LINES = 4;
const ICON_SPACE = 21;
const OPEN_BUTTON_SPACE = 20;
const HEXAGON_SPACE = 32;

export function autoBox(node: FlowNode, container: boolean, measure: Measure): SizedContent {
  if (node.kind === 'merge') return { width: MERGE_SIZE, height: MERGE_SIZE, content: emptyContent(MERGE_SIZE, MERGE_SIZE) };
  const note = node.kind === 'note';
  const hasRows = node.rows.length > 0;
  const bold = !note;
  const titleWidth = note || hasRows ? 240 : 150;
  const lines = wrapText(node.title, { width: titleWidth, maxLines: note ? 8 : 3, bold }, measure);
  const caption = node.label !== '';
  const titleY = caption ? MARGIN + CAPTION_SPACE : MARGIN;
  const titleHeight = titleY + LINE_HEIGHT * Math.max(1, lines.length) + MARGIN;

  let valueX = 0;
  const rows: RowContent[] = [];
  let rowsEnd = titleHeight;
  let widest = 0;
  if (hasRows) {
    const names = node.rows.map((row) => wrapText(row.name, { width: NAME_WIDTH, maxLines: 1, bold: false }, measure)[0] ?? '');
    valueX = SIDE_PADDING + Math.max(0, ...names.map((name) => measure(name, false))) + NAME_GAP;
    let y = titleHeight + MARGIN;
    node.rows.forEach((row, index) => {
      const values = wrapText(row.value, { width: VALUE_WIDTH, maxLines: VALUE_LINES, bold: false }, measure);
      rows.push({ name: names[index], lines: values, y });
      for (const value of values) widest = Math.max(widest, valueX + measure(value, false) + SIDE_PADDING);
      y += LINE_HEIGHT * Math.max(1, values.length);
    });
    rowsEnd = y;
  }

  const hexagon = node.kind === 'decision' && !hasRows;
  const extra = (hexagon ? HEXAGON_SPACE : 0) + (node.calls ? OPEN_BUTTON_SPACE : 0) + (node.icon ? ICON_SPACE : 0);
  for (const line of lines) widest = Math.max(widest, measure(line, bold) + 2 * SIDE_PADDING + extra);
  if (caption) widest = Math.max(widest, measure(node.label, false) * CAPTION_SCALE + 2 * SIDE_PADDING + extra);
  const width = Math.ceil(Math.max(MIN_WIDTH, widest));
  const height = hasRows ? rowsEnd + MARGIN : titleHeight;

  const iconLeft = node.icon !== null;
  const leftAligned = note || hasRows || container;
  const content: BoxContent = {
    lines,
    titleY,
    titleHeight,
    titleX: leftAligned ? SIDE_PADDING + (iconLeft ? ICON_SPACE : 0) : (width + (iconLeft ? ICON_SPACE : 0) - (node.calls ? OPEN_BUTTON_SPACE : 0)) / 2,
    centred: !leftAligned,
    caption,
    rows,
    valueX,
    icon: iconLeft ? { x: hexagon ? 26 : SIDE_PADDING, y: titleHeight / 2 - ICON_SIZE / 2 } : null,
    nameBelow: false,
  };
  return { width, height, content };
}
