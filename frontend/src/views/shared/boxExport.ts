// The drawing of nested HTML boxes (the page structure), for export, as plain SVG shapes: each
// box's background and borders as rectangles and its texts line by line where the frame laid them
// out. Plain shapes rather than the HTML itself inside the SVG: that form shows only in browsers,
// and no PNG can be drawn from it here. Buttons are controls, not drawing, and stay out, as does
// what the pointer and the selection do to the boxes just now.
import type { Drawing, DrawingNode } from '../../common/drawing';
import { readColour, short, type Colour } from './exportPaint';
import { SlicedWork } from './slices';
import { MARGIN, NOTHING_DRAWN, PASSING_CLASSES, backgroundOf } from './svgExport';

export interface Box {
  readonly left: number;
  readonly top: number;
  readonly width: number;
  readonly height: number;
}

/** A line of a text as laid out: the characters from `start` to `end`, and where they stand. */
export interface TextLine extends Box {
  readonly start: number;
  readonly end: number;
}

/** What the export reads of the frame; tests on a page without layout give their own. */
export interface BoxMeasure {
  style(element: Element): CSSStyleDeclaration;
  rect(element: Element): Box;
  lines(text: Text): TextLine[];
  textWidth(text: string, font: string): number;
  /** The font's height above and below the baseline. */
  ascent(font: string): { ascent: number; descent: number };
}

const SIDES = ['top', 'right', 'bottom', 'left'] as const;

interface Border {
  readonly width: number;
  readonly style: string;
  readonly colour: Colour | undefined;
}

interface Walk {
  readonly root: Element;
  readonly measure: BoxMeasure;
  readonly origin: Box;
  readonly out: DrawingNode[];
  readonly opacity: Map<Element, number>;
}

/**
 * The shapes of `root` and everything in it, placed from its top left corner (with a margin);
 * its size is what its boxes take, also where they reach out of it.
 */
export async function boxDrawing(root: HTMLElement, measure: BoxMeasure = liveBoxMeasure()): Promise<Drawing | string> {
  const elements = [root, ...root.querySelectorAll('*')];
  const origin = measure.rect(root);
  if (root.childElementCount === 0 || !(origin.width > 0)) return NOTHING_DRAWN;
  const walk: Walk = { root, measure, origin, out: [], opacity: new Map() };
  let right = origin.width;
  let bottom = origin.height;
  await new SlicedWork().run(elements, (element) =>
    atRest(element, () => {
      const shown = elementOpacity(element, walk);
      if (shown === undefined) return;
      const box = place(measure.rect(element), origin);
      right = Math.max(right, box.left + box.width - MARGIN);
      bottom = Math.max(bottom, box.top + box.height - MARGIN);
      if (shown > 0) drawBox(element, box, shown, walk);
    }),
  );
  return {
    width: right + 2 * MARGIN,
    height: bottom + 2 * MARGIN,
    background: backgroundOf(root, measure),
    pixelRatio: typeof devicePixelRatio === 'number' ? devicePixelRatio : 1,
    nodes: [{ tag: 'g', attrs: { 'font-family': measure.style(root).fontFamily }, children: walk.out }],
  };
}

function place(rect: Box, origin: Box): Box {
  return { left: rect.left - origin.left + MARGIN, top: rect.top - origin.top + MARGIN, width: rect.width, height: rect.height };
}

/**
 * The element's opacity with its parents', 0 for one that paints nothing itself (hidden); none
 * when neither it nor anything in it is drawn (not shown, a button, inside such an element).
 */
function elementOpacity(element: Element, walk: Walk): number | undefined {
  const parent = element.parentElement;
  const above = element === walk.root ? 1 : parent ? walk.opacity.get(parent) : undefined;
  if (above === undefined || element.tagName === 'BUTTON') return undefined;
  const style = walk.measure.style(element);
  if (style.display === 'none') return undefined;
  const opacity = above * (Number.isFinite(parseFloat(style.opacity)) ? parseFloat(style.opacity) : 1);
  walk.opacity.set(element, opacity);
  return style.visibility === 'hidden' ? 0 : opacity;
}

function drawBox(element: Element, box: Box, opacity: number, walk: Walk): void {
  const style = walk.measure.style(element);
  const radius = parseFloat(style.borderTopLeftRadius) || 0;
  const background = readColour(style.backgroundColor);
  if (background && box.width > 0 && box.height > 0) {
    walk.out.push(shape('rect', { ...rectAttrs(box, 0, radius), fill: background.rgb, 'fill-opacity': short(background.alpha * opacity) }));
  }
  drawBorders(SIDES.map((side) => borderOf(style, side)), box, radius, opacity, walk.out);
  for (const child of element.childNodes) {
    if (child.nodeType === Node.TEXT_NODE && (child.textContent ?? '').trim()) drawText(child as Text, style, box, opacity, walk);
  }
}

/**
 * Runs `read` with the element's passing classes taken off and puts them back before anything is
 * painted, so that the box is read at rest and the view never shows the difference.
 */
function atRest(element: Element, read: () => void): void {
  const passing = PASSING_CLASSES.filter((name) => element.classList.contains(name));
  if (!passing.length) return read();
  element.classList.remove(...passing);
  try {
    read();
  } finally {
    element.classList.add(...passing);
  }
}

function borderOf(style: CSSStyleDeclaration, side: (typeof SIDES)[number]): Border {
  const kind = style.getPropertyValue(`border-${side}-style`);
  const width = kind === 'none' || kind === 'hidden' ? 0 : parseFloat(style.getPropertyValue(`border-${side}-width`)) || 0;
  return { width, style: kind, colour: readColour(style.getPropertyValue(`border-${side}-color`)) };
}

function rectAttrs(box: Box, inset: number, radius: number): Record<string, string> {
  const attrs: Record<string, string> = {
    x: short(box.left + inset),
    y: short(box.top + inset),
    width: short(Math.max(0, box.width - 2 * inset)),
    height: short(Math.max(0, box.height - 2 * inset)),
  };
  const rounded = Math.max(0, radius - inset);
  if (rounded > 0) attrs.rx = short(rounded);
  return attrs;
}

function dashes(border: Border): Record<string, string> {
  if (border.style === 'dashed') return { 'stroke-dasharray': `${short(border.width * 3)} ${short(border.width * 2)}` };
  if (border.style === 'dotted') return { 'stroke-dasharray': `${short(border.width)} ${short(border.width)}`, 'stroke-linecap': 'round' };
  return {};
}

function drawBorders(borders: readonly Border[], box: Box, radius: number, opacity: number, out: DrawingNode[]): void {
  const [top] = borders;
  const same = borders.every((b) => b.width === top.width && b.style === top.style && b.colour?.rgb === top.colour?.rgb && b.colour?.alpha === top.colour?.alpha);
  if (same) {
    if (!top.colour || top.width <= 0) return;
    out.push(shape('rect', { ...rectAttrs(box, top.width / 2, radius), fill: 'none', ...strokeOf(top, opacity), ...dashes(top) }));
    return;
  }
  // Sides of their own: a line along the middle of each.
  const [t, r, b, l] = borders;
  const x1 = box.left, y1 = box.top, x2 = box.left + box.width, y2 = box.top + box.height;
  const lines: [Border, number, number, number, number][] = [
    [t, x1, y1 + t.width / 2, x2, y1 + t.width / 2],
    [r, x2 - r.width / 2, y1, x2 - r.width / 2, y2],
    [b, x1, y2 - b.width / 2, x2, y2 - b.width / 2],
    [l, x1 + l.width / 2, y1, x1 + l.width / 2, y2],
  ];
  for (const [border, ax, ay, bx, by] of lines) {
    if (!border.colour || border.width <= 0) continue;
    out.push(shape('line', { x1: short(ax), y1: short(ay), x2: short(bx), y2: short(by), ...strokeOf(border, opacity), ...dashes(border) }));
  }
}

function strokeOf(border: Border, opacity: number): Record<string, string> {
  return { stroke: border.colour!.rgb, 'stroke-opacity': short(border.colour!.alpha * opacity), 'stroke-width': short(border.width) };
}

function fontOf(style: CSSStyleDeclaration): string {
  return `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
}

/** Each laid-out line of the text where it stands; cut to the box when the box cuts it. */
function drawText(text: Text, style: CSSStyleDeclaration, box: Box, opacity: number, walk: Walk): void {
  const colour = readColour(style.color);
  if (!colour) return;
  const font = fontOf(style);
  const { ascent, descent } = walk.measure.ascent(font);
  const cuts = style.overflow !== 'visible' || style.overflowX !== 'visible';
  const ellipsis = style.textOverflow === 'ellipsis';
  const right = box.left + box.width - (parseFloat(style.paddingRight) || 0) - (parseFloat(style.borderRightWidth) || 0);
  const bottom = box.top + box.height;
  const lines = walk.measure.lines(text).map((line) => ({ ...line, ...place(line, walk.origin) }));
  const shown = cuts ? lines.filter((line) => line.top + line.height / 2 < bottom) : lines;
  shown.forEach((line, index) => {
    let content = collapse(text.data.slice(line.start, line.end));
    const clamped = index === shown.length - 1 && shown.length < lines.length;
    const overflows = line.left + line.width > right + 0.5;
    if (cuts && (clamped || (overflows && ellipsis))) content = fitWithEllipsis(content, right - line.left, font, walk.measure);
    else if (cuts && overflows) content = fit(content, right - line.left, font, walk.measure);
    if (!content) return;
    const baseline = line.top + (line.height - ascent - descent) / 2 + ascent;
    const attrs: Record<string, string> = {
      x: short(line.left),
      y: short(baseline),
      fill: colour.rgb,
      'fill-opacity': short(colour.alpha * opacity),
      'font-size': style.fontSize,
      'font-weight': style.fontWeight,
    };
    if (style.fontStyle !== 'normal') attrs['font-style'] = style.fontStyle;
    walk.out.push({ tag: 'text', attrs, children: [content] });
  });
}

function collapse(text: string): string {
  return text.replace(/\s+/g, ' ').trim();
}

/** The longest start of the text that fits the width. */
function fit(text: string, width: number, font: string, measure: BoxMeasure): string {
  if (measure.textWidth(text, font) <= width) return text;
  let low = 0;
  let high = text.length;
  while (low < high) {
    const middle = Math.ceil((low + high) / 2);
    if (measure.textWidth(text.slice(0, middle), font) <= width) low = middle;
    else high = middle - 1;
  }
  return text.slice(0, low);
}

function fitWithEllipsis(text: string, width: number, font: string, measure: BoxMeasure): string {
  const whole = `${text}…`;
  if (measure.textWidth(whole, font) <= width) return whole;
  return `${fit(text, width - measure.textWidth('…', font), font, measure).trimEnd()}…`;
}

function shape(tag: string, attrs: Record<string, string>): DrawingNode {
  return { tag, attrs, children: [] };
}

/** The frame's own layout: rectangles, the lines of texts through ranges, widths from a canvas. */
export function liveBoxMeasure(): BoxMeasure {
  const canvas = document.createElement('canvas').getContext('2d');
  const metrics = new Map<string, { ascent: number; descent: number }>();
  const range = document.createRange();
  const rectOfRange = (): DOMRect | undefined => range.getClientRects()[0];
  return {
    style: (element) => getComputedStyle(element),
    rect: (element) => element.getBoundingClientRect(),
    textWidth: (text, font) => {
      if (!canvas) return text.length * 7;
      canvas.font = font;
      return canvas.measureText(text).width;
    },
    ascent: (font) => {
      let known = metrics.get(font);
      if (!known) {
        const size = parseFloat(/(\d+(?:\.\d+)?)px/.exec(font)?.[1] ?? '12');
        const measured = canvas ? ((canvas.font = font), canvas.measureText('Hg')) : undefined;
        known = { ascent: measured?.fontBoundingBoxAscent ?? size * 0.8, descent: measured?.fontBoundingBoxDescent ?? size * 0.2 };
        metrics.set(font, known);
      }
      return known;
    },
    lines: (text) => {
      range.selectNodeContents(text);
      const boxes = [...range.getClientRects()].filter((rect) => rect.width > 0 || rect.height > 0);
      const lines: TextLine[] = [];
      let start = 0;
      boxes.forEach((box, index) => {
        const end = index + 1 < boxes.length ? firstOnLine(text, start, boxes[index + 1].top, range, rectOfRange) : text.length;
        lines.push({ left: box.left, top: box.top, width: box.width, height: box.height, start, end });
        start = end;
      });
      return lines;
    },
  };
}

/** The first character after `from` whose box starts at or below `top`: where the next line begins. */
function firstOnLine(text: Text, from: number, top: number, range: Range, rectOfRange: () => DOMRect | undefined): number {
  let low = from + 1;
  let high = text.length;
  while (low < high) {
    const middle = Math.floor((low + high) / 2);
    range.setStart(text, middle);
    range.setEnd(text, middle + 1);
    const rect = rectOfRange();
    if (rect && rect.top >= top - 0.5) high = middle;
    else low = middle + 1;
  }
  return low;
}
