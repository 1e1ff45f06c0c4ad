// New routes for the lines of a box moved by hand: each line leaves and enters on the sides that
// face each other, the ends on one side spread evenly in the order of the boxes they lead to, and
// the route bends once, halfway. A line from a box to itself becomes a loop on its right side.
import type { Point } from '../shared/polyline';

export interface Rect {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

export interface RoutedLine {
  readonly id: string;
  readonly source: string;
  readonly target: string;
}

type Side = 'left' | 'right' | 'top' | 'bottom';

interface End {
  readonly line: RoutedLine;
  readonly box: string;
  readonly side: Side;
  /** The box at the line's other end. */
  readonly other: string;
}

const LOOP_OUT = 30;
const LOOP_TOP = 10;
const LOOP_BOTTOM = 26;
/** Closer than this, two points are one. */
const NEAR = 0.5;

/** The new points of each line, by line id; lines whose boxes are unknown are left out. */
export function routeLines(lines: readonly RoutedLine[], boxOf: (id: string) => Rect | undefined): Map<string, Point[]> {
  const routes = new Map<string, Point[]>();
  const ends = new Map<string, End[]>();
  const sidesOf = new Map<string, [End, End]>();
  for (const line of lines) {
    const source = boxOf(line.source);
    const target = boxOf(line.target);
    if (!source || !target) continue;
    if (line.source === line.target) {
      routes.set(line.id, selfLoop(source));
      continue;
    }
    const sides = facingSides(source, target);
    if (!sides) {
      routes.set(line.id, straightBetweenCentres(source, target));
      continue;
    }
    const pair: [End, End] = [
      { line, box: line.source, side: sides[0], other: line.target },
      { line, box: line.target, side: sides[1], other: line.source },
    ];
    sidesOf.set(line.id, pair);
    for (const end of pair) {
      const key = `${end.box}\n${end.side}`;
      const group = ends.get(key);
      if (group) group.push(end);
      else ends.set(key, [end]);
    }
  }
  const at = new Map<End, Point>();
  for (const group of ends.values()) {
    const vertical = group[0].side === 'left' || group[0].side === 'right';
    const centre = (end: End) => {
      const box = boxOf(end.other)!;
      return vertical ? box.y + box.height / 2 : box.x + box.width / 2;
    };
    group.sort((a, b) => centre(a) - centre(b) || (a.line.id < b.line.id ? -1 : a.line.id > b.line.id ? 1 : 0));
    group.forEach((end, i) => at.set(end, sidePoint(boxOf(end.box)!, end.side, (i + 1) / (group.length + 1))));
  }
  for (const [id, [start, end]] of sidesOf) {
    let from = at.get(start)!;
    let to = at.get(end)!;
    const alone = (e: End) => ends.get(`${e.box}\n${e.side}`)!.length === 1;
    if (alone(start) && alone(end)) {
      const middle = overlapMiddle(boxOf(start.box)!, boxOf(end.box)!, start.side === 'left' || start.side === 'right');
      if (middle !== undefined) {
        from = start.side === 'left' || start.side === 'right' ? { x: from.x, y: middle } : { x: middle, y: from.y };
        to = start.side === 'left' || start.side === 'right' ? { x: to.x, y: middle } : { x: middle, y: to.y };
      }
    }
    routes.set(id, bentOnce(from, to, start.side === 'left' || start.side === 'right'));
  }
  return routes;
}

function selfLoop(box: Rect): Point[] {
  const right = box.x + box.width;
  return [
    { x: right, y: box.y + LOOP_TOP },
    { x: right + LOOP_OUT, y: box.y + LOOP_TOP },
    { x: right + LOOP_OUT, y: box.y + LOOP_BOTTOM },
    { x: right, y: box.y + LOOP_BOTTOM },
  ];
}

/** The source's side and the target's; none when the boxes overlap. */
function facingSides(source: Rect, target: Rect): [Side, Side] | undefined {
  const horizontalGap = Math.max(target.x - (source.x + source.width), source.x - (target.x + target.width));
  const verticalGap = Math.max(target.y - (source.y + source.height), source.y - (target.y + target.height));
  if (horizontalGap < 0 && verticalGap < 0) return undefined;
  if (horizontalGap >= verticalGap) return target.x > source.x ? ['right', 'left'] : ['left', 'right'];
  return target.y > source.y ? ['bottom', 'top'] : ['top', 'bottom'];
}

function centreOf(box: Rect): Point {
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

/** Where the ray from the box's centre towards `toward` leaves the box. */
function exitPoint(box: Rect, toward: Point): Point {
  const centre = centreOf(box);
  const dx = toward.x - centre.x;
  const dy = toward.y - centre.y;
  if (dx === 0 && dy === 0) return centre;
  const t = Math.min(dx ? box.width / 2 / Math.abs(dx) : Infinity, dy ? box.height / 2 / Math.abs(dy) : Infinity);
  return { x: centre.x + dx * t, y: centre.y + dy * t };
}

function straightBetweenCentres(source: Rect, target: Rect): Point[] {
  return [exitPoint(source, centreOf(target)), exitPoint(target, centreOf(source))];
}

function sidePoint(box: Rect, side: Side, fraction: number): Point {
  switch (side) {
    case 'left':
      return { x: box.x, y: box.y + box.height * fraction };
    case 'right':
      return { x: box.x + box.width, y: box.y + box.height * fraction };
    case 'top':
      return { x: box.x + box.width * fraction, y: box.y };
    case 'bottom':
      return { x: box.x + box.width * fraction, y: box.y + box.height };
  }
}

/** The middle of the boxes' common stretch along the sides (y for left and right), if any. */
function overlapMiddle(a: Rect, b: Rect, vertical: boolean): number | undefined {
  const low = vertical ? Math.max(a.y, b.y) : Math.max(a.x, b.x);
  const high = vertical ? Math.min(a.y + a.height, b.y + b.height) : Math.min(a.x + a.width, b.x + b.width);
  return high > low ? (low + high) / 2 : undefined;
}

function bentOnce(from: Point, to: Point, horizontal: boolean): Point[] {
  const middle = horizontal ? (from.x + to.x) / 2 : (from.y + to.y) / 2;
  const raw = horizontal
    ? [from, { x: middle, y: from.y }, { x: middle, y: to.y }, to]
    : [from, { x: from.x, y: middle }, { x: to.x, y: middle }, to];
  const near: Point[] = [];
  for (const point of raw) {
    const last = near[near.length - 1];
    if (!last || Math.hypot(point.x - last.x, point.y - last.y) > NEAR) near.push(point);
  }
  return near.filter((point, i) => {
    if (i === 0 || i === near.length - 1) return true;
    const before = near[i - 1];
    const after = near[i + 1];
    const same = (a: number, b: number) => Math.abs(a - b) <= NEAR;
    return !((same(before.x, point.x) && same(point.x, after.x)) || (same(before.y, point.y) && same(point.y, after.y)));
  });
}
