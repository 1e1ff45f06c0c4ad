// The shapes of the diagrams' lines: polylines with rounded corners, and where a line's label
// goes. Pure, so the drawings and their tests agree on every number.

export interface Point {
  readonly x: number;
  readonly y: number;
}

const CORNER_RADIUS = 6;

/** The `d` of a polyline whose corners are rounded by up to 6 units; "" for no points. */
export function roundedPath(points: readonly Point[]): string {
  if (!points.length) return '';
  let d = `M${num(points[0].x)},${num(points[0].y)}`;
  for (let i = 1; i < points.length - 1; i++) {
    const [before, corner, after] = [points[i - 1], points[i], points[i + 1]];
    const inLength = length(before, corner);
    const outLength = length(corner, after);
    const r = Math.min(CORNER_RADIUS, inLength / 2, outLength / 2);
    const start = { x: corner.x - ((corner.x - before.x) / inLength) * r, y: corner.y - ((corner.y - before.y) / inLength) * r };
    const end = { x: corner.x + ((after.x - corner.x) / outLength) * r, y: corner.y + ((after.y - corner.y) / outLength) * r };
    d += `L${num(start.x)},${num(start.y)}Q${num(corner.x)},${num(corner.y)} ${num(end.x)},${num(end.y)}`;
  }
  if (points.length > 1) {
    const last = points[points.length - 1];
    d += `L${num(last.x)},${num(last.y)}`;
  }
  return d;
}

/**
 * Where a line's label goes: the midpoint of its longest segment, horizontal ones counting three
 * times their vertical length, so that labels sit on the flat runs.
 */
export function labelAnchor(points: readonly Point[]): Point {
  if (points.length < 2) return points[0] ? { x: points[0].x, y: points[0].y } : { x: 0, y: 0 };
  let best = 0;
  let bestScore = -1;
  for (let i = 0; i < points.length - 1; i++) {
    const score = Math.abs(points[i + 1].x - points[i].x) + Math.abs(points[i + 1].y - points[i].y) / 3;
    if (score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return { x: (points[best].x + points[best + 1].x) / 2, y: (points[best].y + points[best + 1].y) / 2 };
}

// A segment of no length counts as 1, so its direction is nil instead of NaN.
function length(a: Point, b: Point): number {
  return Math.hypot(b.x - a.x, b.y - a.y) || 1;
}

// Two decimals are far below a screen pixel at the largest zoom and keep the paths short.
export function num(value: number): string {
  return String(Math.round(value * 100) / 100);
}
