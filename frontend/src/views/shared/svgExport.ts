// The drawing of an svg diagram (`#diagram` with its zoomed `g.content`), for export: the whole
// content, not only what the view shows, at scale 1, with its paint taken from the computed
// styles. The paint is read from a copy beside the svg: the same style sheet applies to it, but it
// is not zoomed (`--px` is one pixel again, the markers have their size at rest) and carries none
// of the view's passing state (hover, selection, fading) nor its animations. The copy is built and read a slice at a
// time, so that a large diagram never holds the frame's thread for long.
import { zoomTransform } from 'd3-zoom';
import { DRAWING_TAGS, GEOMETRY_ATTRIBUTES, INHERITED_PAINT, OWN_PAINT, type Drawing, type DrawingNode } from '../../common/drawing';
import { paintOf, short } from './exportPaint';
import { SlicedWork } from './slices';
import { markerSizeAtRest } from './zoomMath';

export const NOTHING_DRAWN = 'There is no diagram to export yet.';

/** Classes that say what the pointer, the selection or a focus does to the drawing just now. */
export const PASSING_CLASSES: readonly string[] = ['faded', 'selected', 'active', 'hover', 'hovered', 'focused', 'dragging'];

/** Room around the drawing, for strokes and markers that stand out of the shapes' geometry. */
export const MARGIN = 16;

const PAINT_NAMES = [...INHERITED_PAINT, ...Object.keys(OWN_PAINT)];

/** What the export reads of the frame; tests on a page without layout give their own. */
export interface SvgMeasure {
  style(element: Element): CSSStyleDeclaration;
  /** The geometry's box in the element's own units, transforms of the element itself left out. */
  bbox(element: SVGGraphicsElement): { x: number; y: number; width: number; height: number } | undefined;
}

export const liveSvgMeasure: SvgMeasure = {
  style: (element) => getComputedStyle(element),
  bbox: (element) => {
    try {
      return element.getBBox();
    } catch {
      return undefined;
    }
  },
};

/** The background the view is drawn on: its palette's, else the first colour behind the svg. */
export function backgroundOf(svg: Element, measure: Pick<SvgMeasure, 'style'>): string {
  const palette = measure.style(svg).getPropertyValue('--background').trim();
  if (palette) return palette;
  for (let at: Element | null = svg; at; at = at.parentElement) {
    const colour = measure.style(at).backgroundColor;
    if (colour && colour !== 'transparent' && !/rgba\(.*,\s*0\)$/.test(colour)) return colour;
  }
  return '#1f1f1f';
}

/** Each element's paint as read from its copy; none for what is not shown. */
type Reads = Map<Element, Record<string, string> | undefined>;

/**
 * What a view leaves out of the page while it is not needed (the texts of a large diagram far
 * from the view): made for the element's copy only, after its own children, so that the export
 * holds the whole drawing and the page never lays out what it does not show.
 */
export type LeftOut = (element: Element) => readonly Element[] | undefined;

interface Parts {
  /** The parts made for each element that has any. */
  readonly added: Map<Element, readonly Element[]>;
  /** Each part with its element. */
  readonly parents: Map<Element, Element>;
  /** Every part with all it holds, each before its children. */
  readonly all: Element[];
}

async function leftOutParts(elements: readonly Element[], leftOut: LeftOut | undefined): Promise<Parts> {
  const parts: Parts = { added: new Map(), parents: new Map(), all: [] };
  if (!leftOut) return parts;
  await new SlicedWork().run(elements, (element) => {
    const made = leftOut(element);
    if (!made?.length) return;
    parts.added.set(element, made);
    for (const part of made) {
      parts.parents.set(part, element);
      parts.all.push(part, ...part.querySelectorAll('*'));
    }
  });
  return parts;
}

export async function svgDrawing(svg: SVGSVGElement, measure: SvgMeasure = liveSvgMeasure, leftOut?: LeftOut): Promise<Drawing | string> {
  const content = svg.querySelector<SVGGElement>(':scope > g.content') ?? svg;
  const box = measure.bbox(content);
  if (!box || !(box.width > 0 || box.height > 0) || !content.querySelector('*')) return NOTHING_DRAWN;
  // d3-zoom keeps the transform on the svg or on the element around it that takes the gestures.
  const k = zoomTransform(svg).k;
  const live = [...svg.querySelectorAll('*')];
  const { added, parents, all } = await leftOutParts(live, leftOut);
  // Each element comes after its parent: the page's in document order, the parts after them all.
  const elements = [...live, ...all];
  const parentOf = (element: Element) => parents.get(element) ?? element.parentElement;
  const reads: Reads = new Map();
  const copies = new Map<Element, Element>();
  // A computed style costs much outside the render tree: read once for each kind of element.
  const keys = new Map<Element, string>();
  const known = new Map<string, Record<string, string> | undefined>();
  // At the end of the body, where putting it and taking it away restyles nothing else, under the
  // same rules (none of which looks at what lies between the body and the svg); not rendered, so
  // the page never lays out or paints it, while its computed styles are still there to be read.
  const copy = svg.cloneNode(false) as SVGSVGElement;
  copy.setAttribute('aria-hidden', 'true');
  copy.style.setProperty('display', 'none');
  (svg.ownerDocument.body ?? svg.parentElement ?? svg).append(copy);
  try {
    // Parents come before their children, so each copy finds its parent's.
    await new SlicedWork().run(elements, (element) => {
      const made = element.cloneNode(false) as Element;
      made.classList.remove(...PASSING_CLASSES);
      // A copy is new to the page: an animation that brings a part in would start over on it.
      for (const name of ['animation', 'transition']) (made as SVGElement).style?.setProperty(name, 'none');
      if (element === content) {
        made.removeAttribute('transform');
        (made as SVGElement).style.setProperty('--px', '1px');
      }
      (copies.get(parentOf(element)!) ?? copy).append(made);
      copies.set(element, made);
      const key = styleKey(made, keys.get(parentOf(element)!) ?? '');
      keys.set(element, key);
      const painted = DRAWING_TAGS.has(element.tagName) && element.tagName !== 'title';
      if (!painted) return reads.set(element, undefined);
      if (!known.has(key)) known.set(key, readPaint(made, measure));
      reads.set(element, known.get(key));
    });
  } finally {
    copy.remove();
  }
  const placement: Placement = { svg, content, offset: { x: MARGIN - box.x, y: MARGIN - box.y }, k, parentOf, added };
  // Children come before their parents backwards, so each node finds its children's.
  const built = new Map<Element, DrawingNode>();
  await new SlicedWork().run([...elements].reverse(), (element) => {
    const node = nodeOf(element, reads, built, placement);
    if (node) built.set(element, node);
  });
  let nodes = [...svg.children].flatMap((child) => built.get(child) ?? []);
  // An svg without a zoomed group: its content moves as a whole.
  if (content === svg) nodes = [{ tag: 'g', attrs: { transform: translate(placement.offset) }, children: nodes }];
  return {
    width: box.width + 2 * MARGIN,
    height: box.height + 2 * MARGIN,
    background: backgroundOf(svg, measure),
    pixelRatio: typeof devicePixelRatio === 'number' ? devicePixelRatio : 1,
    nodes,
  };
}

/** Where an element is and how big: no selector of the views' style sheets looks at these. */
const PLACING = new Set(GEOMETRY_ATTRIBUTES.filter((name) => name !== 'id'));

/**
 * What the paint of the copy's element depends on: its parent's key, its tag, whether it comes
 * first (the style sheets' one structural selector), its classes, inline style and presentation
 * attributes. Where it is, its size and its data attributes count for nothing.
 */
function styleKey(made: Element, parentKey: string): string {
  let key = `${parentKey}/${made.tagName}${made.previousElementSibling ? '' : ':first'}`;
  for (const { name, value } of made.attributes) if (!PLACING.has(name) && !name.startsWith('data-')) key += ` ${name}=${value}`;
  return key;
}

/** Its paint; none when it is not shown at all. */
function readPaint(element: Element, measure: SvgMeasure): Record<string, string> | undefined {
  const style = measure.style(element);
  if (style.display === 'none') return undefined;
  return paintOf(style, PAINT_NAMES);
}

const translate = (offset: { x: number; y: number }) => `translate(${short(offset.x)} ${short(offset.y)})`;

interface Placement {
  readonly svg: Element;
  readonly content: Element;
  readonly offset: { x: number; y: number };
  readonly k: number;
  readonly parentOf: (element: Element) => Element | null;
  readonly added: ReadonlyMap<Element, readonly Element[]>;
}

const GEOMETRY = new Set(GEOMETRY_ATTRIBUTES);

/** The element's node from its attributes, its paint and its children's nodes; none when it is not drawn. */
function nodeOf(element: Element, reads: Reads, built: Map<Element, DrawingNode>, placement: Placement): DrawingNode | undefined {
  const tag = element.tagName;
  if (!DRAWING_TAGS.has(tag)) return undefined;
  if (tag === 'title') return { tag, attrs: {}, children: [element.textContent ?? ''] };
  const paint = reads.get(element);
  if (!paint) return undefined;
  const attrs: Record<string, string> = {};
  for (const { name, value } of element.attributes) if (GEOMETRY.has(name) && name !== 'href') attrs[name] = value;
  const link = element.getAttribute('href') ?? element.getAttribute('xlink:href');
  if (tag === 'use' && link?.startsWith('#')) attrs.href = link;
  // The top of the drawing carries all its paint. What a `use` shows takes its inherited paint
  // from the `use`, not from where its symbol is defined, so a symbol carries all of its own too.
  const parent = placement.parentOf(element);
  const parentPaint = parent === placement.svg || tag === 'symbol' || !parent ? undefined : reads.get(parent);
  for (const name of INHERITED_PAINT) {
    if (paint[name] !== undefined && paint[name] !== parentPaint?.[name]) attrs[name] = paint[name];
  }
  // WebKit gives a tspan its own "auto", which means its text's baseline; programs that inherit
  // the property would take the written "auto" as the alphabetic one.
  if (tag === 'tspan' && attrs['dominant-baseline'] === 'auto') delete attrs['dominant-baseline'];
  for (const [name, initial] of Object.entries(OWN_PAINT)) {
    if (paint[name] !== undefined && paint[name] !== initial) attrs[name] = paint[name];
  }
  if (element === placement.content) attrs.transform = translate(placement.offset);
  if (tag === 'marker') {
    for (const name of ['markerWidth', 'markerHeight']) {
      const size = Number(element.getAttribute(name));
      if (Number.isFinite(size) && size > 0) attrs[name] = short(markerSizeAtRest(size, placement.k));
    }
  }
  const children: (DrawingNode | string)[] = [];
  for (const child of [...element.childNodes, ...(placement.added.get(element) ?? [])]) {
    if (child.nodeType === Node.TEXT_NODE) {
      if (tag === 'text' || tag === 'tspan') children.push(child.textContent ?? '');
    } else {
      const node = built.get(child as Element);
      if (node) children.push(node);
    }
  }
  return { tag, attrs, children };
}
