// The Studio Pro layout's lines: cubic Bézier curves from the middle of one box side to the
// middle of another, shaped by the control offsets Studio Pro stored, sampled into a polyline.
import type { Point } from '../shared/polyline';
import type { ConnectionLayout, Side } from './flowDocument';

export interface Rect {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

export interface Curve {
  readonly points: Point[];
  readonly labelAt: Point;
}

const SAMPLES = 25;
const LABEL_T = 0.3;
const DEFAULT_REACH = 40;

/** The side an offset points to: the larger of its parts decides; none when it is nil. */
export function sideOf(dx: number, dy: number): Side | undefined {
  if (dx === 0 && dy === 0) return undefined;
  if (Math.abs(dx) >= Math.abs(dy)) return dx > 0 ? 'right' : 'left';
  return dy > 0 ? 'bottom' : 'top';
}

/** The side of `box` that faces `other`. */
export function facingSide(box: Rect, other: Rect): Side {
  const dx = other.x + other.width / 2 - (box.x + box.width / 2);
  const dy = other.y + other.height / 2 - (box.y + box.height / 2);
  if (Math.abs(dx) >= Math.abs(dy)) return dx >= 0 ? 'right' : 'left';
  return dy >= 0 ? 'bottom' : 'top';
}

export function sideMiddle(box: Rect, side: Side): Point {
  switch (side) {
    case 'top':
      return { x: box.x + box.width / 2, y: box.y };
    case 'bottom':
      return { x: box.x + box.width / 2, y: box.y + box.height };
    case 'left':
      return { x: box.x, y: box.y + box.height / 2 };
    case 'right':
      return { x: box.x + box.width, y: box.y + box.height / 2 };
  }
}

const OUTWARD: Readonly<Record<Side, Point>> = {
  top: { x: 0, y: -1 },
  bottom: { x: 0, y: 1 },
  left: { x: -1, y: 0 },
  right: { x: 1, y: 0 },
};

/** The line from `from` to `to`, as stored where the layout says, else between the facing sides. */
export function bezierLine(from: Rect, to: Rect, layout: ConnectionLayout | undefined): Curve {
  const curve = layout?.curve;
  const startSide = layout?.fromSide ?? (curve && sideOf(curve[0], curve[1])) ?? facingSide(from, to);
  const endSide = layout?.toSide ?? (curve && sideOf(curve[2], curve[3])) ?? facingSide(to, from);
  const start = sideMiddle(from, startSide);
  const end = sideMiddle(to, endSide);
  let c1: Point;
  let c2: Point;
  if (curve) {
    c1 = { x: start.x + curve[0], y: start.y + curve[1] };
    c2 = { x: end.x + curve[2], y: end.y + curve[3] };
  } else {
    const reach = Math.min(DEFAULT_REACH, Math.hypot(end.x - start.x, end.y - start.y) / 3);
    c1 = { x: start.x + OUTWARD[startSide].x * reach, y: start.y + OUTWARD[startSide].y * reach };
    c2 = { x: end.x + OUTWARD[endSide].x * reach, y: end.y + OUTWARD[endSide].y * reach };
  }
  const points: Point[] = [];
  for (let i = 0; i < SAMPLES; i++) points.push(cubic(start, c1, c2, end, i / (SAMPLES - 1)));
  return { points, labelAt: cubic(start, c1, c2, end, LABEL_T) };
}

function cubic(p0: Point, p1: Point, p2: Point, p3: Point, t: number): Point {
  const u = 1 - t;
  const a = u * u * u;
  const b = 3 * u * u * t;
  const c = 3 * u * t * t;
  const d = t * t * t;
  return { x: a * p0.x + b * p1.x + c * p2.x + d * p3.x, y: a * p0.y + b * p1.y + c * p2.y + d * p3.y };
}
