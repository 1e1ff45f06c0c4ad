// What a drawn box is: a node with its place, its size and the placed texts inside it. Both
// layouts make these; the drawing only reads them.
import type { Point } from '../shared/polyline';
import type { FlowLink, FlowNode } from './graph';

export interface RowContent {
  readonly name: string;
  readonly lines: readonly string[];
  /** The top of the row inside the box. */
  readonly y: number;
}

export interface BoxContent {
  /** The wrapped title. */
  readonly lines: readonly string[];
  /** Where the title's first line starts and how high the title block is. */
  readonly titleY: number;
  readonly titleHeight: number;
  /** The title's x, and whether the lines start there or are centred on it. */
  readonly titleX: number;
  readonly centred: boolean;
  /** Whether the caption line above the title is drawn (the caption is the node's label). */
  readonly caption: boolean;
  readonly rows: readonly RowContent[];
  /** Where the values of the rows start. */
  readonly valueX: number;
  /** The icon's top left corner, or none. */
  readonly icon: Point | null;
  /** A parameter's name stands under its box instead of in it. */
  readonly nameBelow: boolean;
}

export interface FlowBox extends FlowNode {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
  readonly content: BoxContent;
  /** A loop drawn around the steps inside it. */
  readonly container: boolean;
}

export interface FlowLine extends FlowLink {
  readonly points: readonly Point[];
  /** Where the label goes; without it, on the line's longest run. */
  readonly labelAt?: Point;
}

export interface Drawing {
  readonly boxes: readonly FlowBox[];
  readonly lines: readonly FlowLine[];
  readonly studio: boolean;
}

export const LINE_HEIGHT = 16;
export const MARGIN = 7;
export const SIDE_PADDING = 10;
export const ICON_SIZE = 16;

/** The content of a box without text: a merge, an event, a box still to be filled. */
export function emptyContent(width: number, height: number): BoxContent {
  return { lines: [], titleY: 0, titleHeight: height, titleX: width / 2, centred: true, caption: false, rows: [], valueX: 0, icon: null, nameBelow: false };
}

/** The ids of the nodes that other nodes stand in. */
export function containerIds(nodes: readonly FlowNode[]): Set<string> {
  const ids = new Set(nodes.map((node) => node.id));
  return new Set(nodes.flatMap((node) => (node.parent !== null && ids.has(node.parent) ? [node.parent] : [])));
}
