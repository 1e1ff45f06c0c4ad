// The SVG file of a drawing that a view handed over. The view's message is outside input like any
// other: only the elements and attributes the drawing may hold are written, a reference is kept
// only when it points inside the file, and every text and value is escaped, so that nothing in the
// file can run or load, whatever the view sent.
import { DRAWING_ATTRIBUTES, DRAWING_TAGS, TEXT_TAGS, type Drawing, type DrawingNode } from '../../common/drawing';

export const NOT_A_DRAWING = 'The view gave no drawing to export.';

/** Larger than any diagram, small enough that a PNG check is still the only limit that matters. */
const MAX_SIDE = 1_000_000;
const MAX_DEPTH = 200;
/** How long the writer works before it lets the page have its turn. */
const SLICE_MS = 8;

const NAME = /^[A-Za-z_][\w.:-]*$/;
const COLOUR = /^(#[0-9a-f]{3,8}|rgba?\([\d.,%\s]+\)|[a-z]+)$/i;
// Characters XML 1.0 has no place for: a parser refuses the whole file over one of them.
// eslint-disable-next-line no-control-regex
const NOT_XML = /[\u0000-\u0008\u000b\u000c\u000e-\u001f\ufffe\uffff]|[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g;

const finite = (value: unknown, low: number, high: number): value is number =>
  typeof value === 'number' && Number.isFinite(value) && value > low && value <= high;

/** The drawing's frame, checked; a sentence when the value is no drawing. */
export function asDrawing(value: unknown): Drawing | string {
  if (!value || typeof value !== 'object') return NOT_A_DRAWING;
  const { width, height, background, pixelRatio, nodes } = value as Record<string, unknown>;
  if (!finite(width, 0, MAX_SIDE) || !finite(height, 0, MAX_SIDE) || !Array.isArray(nodes)) return NOT_A_DRAWING;
  return {
    width,
    height,
    background: typeof background === 'string' && COLOUR.test(background.trim()) ? background.trim() : 'none',
    pixelRatio: finite(pixelRatio, 0, 8) ? pixelRatio : 1,
    nodes: nodes as DrawingNode[],
  };
}

function escapeText(text: string): string {
  return text.replace(NOT_XML, '').replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function escapeAttribute(text: string): string {
  return escapeText(text).replace(/"/g, '&quot;').replace(/[\t\n\r]/g, ' ');
}

/** The value as it may stand in the file, or none: a `url()` or a link only as a reference inside it. */
function safeValue(tag: string, name: string, value: unknown): string | undefined {
  if (typeof value !== 'string') return undefined;
  if (name === 'id') return NAME.test(value) ? value : undefined;
  if (name === 'href') return tag === 'use' && value.startsWith('#') && NAME.test(value.slice(1)) ? value : undefined;
  if (!/url\s*\(/i.test(value)) return value;
  const reference = /^\s*url\(\s*#([^)\s]+)\s*\)\s*$/i.exec(value);
  return reference && NAME.test(reference[1]) ? `url(#${reference[1]})` : undefined;
}

function startTag(node: DrawingNode): string {
  let tag = `<${node.tag}`;
  const attrs = node.attrs && typeof node.attrs === 'object' ? node.attrs : {};
  for (const [name, value] of Object.entries(attrs)) {
    if (!DRAWING_ATTRIBUTES.has(name)) continue;
    const safe = safeValue(node.tag, name, value);
    if (safe !== undefined) tag += ` ${name}="${escapeAttribute(safe)}"`;
  }
  return tag;
}

interface Writing {
  readonly parts: string[];
  /** The parts of the slices before, each slice's joined: one join of a large file holds the page. */
  readonly written: string[];
  started: number;
  readonly pause: () => Promise<void>;
}

async function writeNode(writing: Writing, node: unknown, depth: number, inText: boolean): Promise<void> {
  if (typeof node === 'string') {
    if (inText) writing.parts.push(escapeText(node));
    return;
  }
  if (!node || typeof node !== 'object' || depth > MAX_DEPTH) return;
  const element = node as DrawingNode;
  if (typeof element.tag !== 'string' || !DRAWING_TAGS.has(element.tag)) return;
  if (performance.now() - writing.started > SLICE_MS) {
    writing.written.push(writing.parts.join(''));
    writing.parts.length = 0;
    await writing.pause();
    writing.started = performance.now();
  }
  const children = Array.isArray(element.children) ? element.children : [];
  const text = TEXT_TAGS.has(element.tag);
  if (!children.length) {
    writing.parts.push(`${startTag(element)}/>${inText ? '' : '\n'}`);
    return;
  }
  writing.parts.push(`${startTag(element)}>${text ? '' : '\n'}`);
  for (const child of children) await writeNode(writing, child, depth + 1, text);
  writing.parts.push(`</${element.tag}>${inText ? '' : '\n'}`);
}

/**
 * The whole file: the drawing's size in CSS pixels, its title, its background, its nodes. Written
 * a slice at a time, with `pause` between slices, so that a large drawing never holds the page.
 */
export async function svgDocument(drawing: Drawing, title: string, pause: () => Promise<void>): Promise<string> {
  const { width, height } = drawing;
  const size = (value: number) => String(Math.round(value * 100) / 100);
  const writing: Writing = {
    parts: [
      '<?xml version="1.0" encoding="UTF-8"?>\n',
      `<svg xmlns="http://www.w3.org/2000/svg" width="${size(width)}" height="${size(height)}" viewBox="0 0 ${size(width)} ${size(height)}">\n`,
      `<title>${escapeText(title)}</title>\n`,
    ],
    written: [],
    started: performance.now(),
    pause,
  };
  if (drawing.background !== 'none') {
    writing.parts.push(`<rect width="${size(width)}" height="${size(height)}" fill="${escapeAttribute(drawing.background)}"/>\n`);
  }
  for (const node of drawing.nodes) await writeNode(writing, node, 0, false);
  writing.parts.push('</svg>\n');
  return writing.written.join('') + writing.parts.join('');
}
