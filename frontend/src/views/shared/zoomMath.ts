// The arithmetic of the diagram frame's placements, as plain values: where `fit` and `center`
// put a drawing, and how big the line ends are at a scale.

export interface Box {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

export interface Size {
  readonly width: number;
  readonly height: number;
}

/** A zoom transform: translate (x, y), then scale k. */
export interface Placement {
  readonly x: number;
  readonly y: number;
  readonly k: number;
}

export interface FitOptions {
  /** Kept free at the top, under the floating toolbar. */
  readonly top?: number;
  /** Below this scale the left end of the drawing is shown at this scale instead of all of it. */
  readonly minScale?: number;
  /** Kept free on the left, for a legend. */
  readonly left?: number;
}

export const MIN_SCALE = 0.03;
export const MAX_SCALE = 4;
const FIT_MARGIN = 30;
const FIT_MAX_SCALE = 1.25;

export function clampScale(k: number): number {
  return Math.min(MAX_SCALE, Math.max(MIN_SCALE, k));
}

/**
 * The placement that shows all boxes in the free area, never magnified beyond 1.25; none when
 * there are no boxes or no free area (a hidden pane measures 0 × 0).
 */
export function fitPlacement(size: Size, boxes: readonly Box[], options: FitOptions = {}): Placement | undefined {
  const { top = 46, minScale = 0, left = 0 } = options;
  const width = size.width - left;
  const height = size.height - top;
  if (!boxes.length || !(width > 0) || !(height > 0)) return undefined;
  const all = boundsOf(boxes);
  let x1 = all.x;
  let y1 = all.y;
  let x2 = all.x + all.width;
  let y2 = all.y + all.height;
  x1 -= FIT_MARGIN;
  y1 -= FIT_MARGIN;
  x2 += FIT_MARGIN;
  y2 += FIT_MARGIN;
  const k = clampScale(Math.min(FIT_MAX_SCALE, width / (x2 - x1), height / (y2 - y1)));
  if (k >= minScale) {
    return { x: left + width / 2 - k * ((x1 + x2) / 2), y: top + height / 2 - k * ((y1 + y2) / 2), k };
  }
  // Too small to read at minScale: the left end of the drawing, level with the first box.
  const first = boxes[0];
  const scale = clampScale(minScale);
  return { x: -scale * x1, y: top + height / 2 - scale * (first.y + first.height / 2), k: scale };
}

/** The smallest box holding all the boxes. */
export function boundsOf(boxes: readonly Box[]): Box {
  let x1 = Infinity;
  let y1 = Infinity;
  let x2 = -Infinity;
  let y2 = -Infinity;
  for (const box of boxes) {
    x1 = Math.min(x1, box.x);
    y1 = Math.min(y1, box.y);
    x2 = Math.max(x2, box.x + box.width);
    y2 = Math.max(y2, box.y + box.height);
  }
  return { x: x1, y: y1, width: x2 - x1, height: y2 - y1 };
}

/** The placement that puts the box's centre in the middle of the view at that scale. */
export function centerPlacement(size: Size, box: Box, scale = 1): Placement {
  const k = clampScale(scale);
  return { x: size.width / 2 - k * (box.x + box.width / 2), y: size.height / 2 - k * (box.y + box.height / 2), k };
}

/** Line ends keep their screen size when zoomed in and shrink with the drawing when zoomed out. */
export function markerSize(initial: number, k: number): number {
  return initial / Math.max(1, k);
}
