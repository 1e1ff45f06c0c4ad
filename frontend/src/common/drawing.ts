// A drawing as a view hands it over for export: plain SVG elements with their geometry and their
// paint written out, no classes and no style sheet. The view gathers it from what it has drawn;
// the extension writes the SVG file from it, taking only the names below.

/** One element; its children are elements and, inside texts, strings. */
export interface DrawingNode {
  readonly tag: string;
  readonly attrs: Readonly<Record<string, string>>;
  readonly children: readonly (DrawingNode | string)[];
}

export interface Drawing {
  /** The size of the whole drawing in CSS pixels; the nodes are placed from 0,0. */
  readonly width: number;
  readonly height: number;
  /** The colour behind the drawing, as the view shows it. */
  readonly background: string;
  /** Device pixels per CSS pixel on the screen the view is shown on. */
  readonly pixelRatio: number;
  readonly nodes: readonly DrawingNode[];
}

/** The elements a drawing may hold; nothing among them runs, links or loads (`use` shows a symbol of the drawing's own). */
export const DRAWING_TAGS: ReadonlySet<string> = new Set([
  'g',
  'defs',
  'marker',
  'clipPath',
  'symbol',
  'use',
  'path',
  'rect',
  'circle',
  'ellipse',
  'line',
  'polyline',
  'polygon',
  'text',
  'tspan',
  'title',
]);

/** The elements whose strings are shown or read as text. */
export const TEXT_TAGS: ReadonlySet<string> = new Set(['text', 'tspan', 'title']);

/** Where a shape is and how big: taken from the drawn element's attributes as they are. */
export const GEOMETRY_ATTRIBUTES: readonly string[] = [
  'id',
  'x',
  'y',
  'x1',
  'y1',
  'x2',
  'y2',
  'cx',
  'cy',
  'r',
  'rx',
  'ry',
  'dx',
  'dy',
  'width',
  'height',
  'd',
  'points',
  'transform',
  'viewBox',
  'preserveAspectRatio',
  'refX',
  'refY',
  'markerWidth',
  'markerHeight',
  'markerUnits',
  'orient',
  'clipPathUnits',
  'textLength',
  'lengthAdjust',
  /** On `use` alone, and only as "#" and the id of a symbol in the drawing. */
  'href',
];

/** Paint that children take from their parents unless they set their own. */
export const INHERITED_PAINT: readonly string[] = [
  'fill',
  'fill-opacity',
  'fill-rule',
  'stroke',
  'stroke-width',
  'stroke-opacity',
  'stroke-dasharray',
  'stroke-dashoffset',
  'stroke-linecap',
  'stroke-linejoin',
  'stroke-miterlimit',
  'font-family',
  'font-size',
  'font-weight',
  'font-style',
  'letter-spacing',
  'text-anchor',
  'dominant-baseline',
  'visibility',
  'paint-order',
  'marker-start',
  'marker-mid',
  'marker-end',
];

/** Paint that holds for the element alone, with the value it has when unset. */
export const OWN_PAINT: Readonly<Record<string, string>> = { opacity: '1', 'clip-path': 'none' };

/** Every attribute a drawing may carry. */
export const DRAWING_ATTRIBUTES: ReadonlySet<string> = new Set([...GEOMETRY_ATTRIBUTES, ...INHERITED_PAINT, ...Object.keys(OWN_PAINT)]);

/**
 * One element (depth, tag, attributes) or text (depth, text) of a drawing, in document order: how
 * a large drawing crosses from the view to the extension, a part at a time, since one message of
 * tens of thousands of nodes holds the page while it is copied.
 */
export type FlatEntry = readonly [number, string, Readonly<Record<string, string>>] | readonly [number, string];

/** The nodes as entries, parents before their children. */
export function flatten(nodes: readonly DrawingNode[]): FlatEntry[] {
  const entries: FlatEntry[] = [];
  const stack: [DrawingNode | string, number][] = [...nodes].reverse().map((node) => [node, 0]);
  while (stack.length) {
    const [node, depth] = stack.pop()!;
    if (typeof node === 'string') {
      entries.push([depth, node]);
      continue;
    }
    entries.push([depth, node.tag, node.attrs]);
    for (let i = node.children.length - 1; i >= 0; i--) stack.push([node.children[i], depth + 1]);
  }
  return entries;
}

/** The nodes again; an entry that is no entry, or lies deeper than below the one before it, is left out. */
export function unflatten(entries: readonly unknown[]): DrawingNode[] {
  const roots: DrawingNode[] = [];
  const open: { children: (DrawingNode | string)[] }[] = [];
  for (const entry of entries) {
    if (!Array.isArray(entry) || !Number.isInteger(entry[0]) || typeof entry[1] !== 'string') continue;
    const depth = entry[0] as number;
    if (depth < 0 || depth > open.length) continue;
    open.length = depth;
    const parent = depth === 0 ? undefined : open[depth - 1];
    if (entry.length === 2) {
      parent?.children.push(entry[1]);
      continue;
    }
    const attrs = entry[2] && typeof entry[2] === 'object' ? (entry[2] as Record<string, string>) : {};
    const node = { tag: entry[1], attrs, children: [] as (DrawingNode | string)[] };
    (parent ? parent.children : roots).push(node);
    open.push(node);
  }
  return roots;
}
