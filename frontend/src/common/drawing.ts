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
