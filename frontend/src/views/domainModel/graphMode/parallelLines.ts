// Where the graph's straight lines meet their circles: lines between the same two nodes run side
// by side, spread across the smaller circle, so two associations never draw as one.
import type { Point } from '../../shared/polyline';

export interface Centre {
  readonly id: string;
  readonly x: number;
  readonly y: number;
  readonly radius: number;
}

export interface StraightLine {
  readonly id: string;
  readonly source: string;
  readonly target: string;
}

const MAX_SPACING = 7;
const SPREAD = 1.6;

/** The lines that join two different nodes, grouped by their pair of nodes. */
export function linePairs<L extends StraightLine>(lines: readonly L[]): L[][] {
  const pairs = new Map<string, L[]>();
  for (const line of lines) {
    if (line.source === line.target) continue;
    const key = line.source < line.target ? `${line.source}\n${line.target}` : `${line.target}\n${line.source}`;
    const group = pairs.get(key);
    if (group) group.push(line);
    else pairs.set(key, [line]);
  }
  return [...pairs.values()];
}

/** An end point that is moved in place: a moving graph places a thousand on every tick. */
export interface End {
  x: number;
  y: number;
}

/** What of a pair's line ends depends on the circles' sizes only, kept while the circles move. */
export interface PairShape {
  /** Whether `p` has the lower id: the side by side order goes by the ids, whichever way a line points. */
  readonly pLow: boolean;
  /** Per line: its offset across the line of centres, and how far along it its ends lie from the centres. */
  readonly across: Float64Array;
  readonly alongLow: Float64Array;
  readonly alongHigh: Float64Array;
}

/** The shape of `n` lines between `p` and `q`. */
export function pairShape(n: number, p: Centre, q: Centre): PairShape {
  const pLow = p.id < q.id;
  const low = pLow ? p : q;
  const high = pLow ? q : p;
  const spacing = n > 1 ? Math.min(MAX_SPACING, (SPREAD * Math.min(p.radius, q.radius)) / (n - 1)) : 0;
  const shape = { pLow, across: new Float64Array(n), alongLow: new Float64Array(n), alongHigh: new Float64Array(n) };
  for (let i = 0; i < n; i++) {
    const offset = (i - (n - 1) / 2) * spacing;
    shape.across[i] = offset;
    shape.alongLow[i] = Math.sqrt(Math.max(0, low.radius * low.radius - offset * offset));
    shape.alongHigh[i] = Math.sqrt(Math.max(0, high.radius * high.radius - offset * offset));
  }
  return shape;
}

/**
 * Puts the ends of the lines between `p` and `q` (of `shape`, made for their sizes) where they
 * meet the circles: line i from `ends[2i]` on `p` to `ends[2i + 1]` on `q`. Runs for every line
 * on every tick, so it only multiplies and adds.
 */
export function placePairEnds(shape: PairShape, ends: readonly End[], p: Centre, q: Centre): void {
  const low = shape.pLow ? p : q;
  const high = shape.pLow ? q : p;
  const lowEnd = shape.pLow ? 0 : 1;
  const dx = high.x - low.x;
  const dy = high.y - low.y;
  const length = Math.sqrt(dx * dx + dy * dy) || 1;
  const ux = dx / length;
  const uy = dy / length;
  const { across, alongLow, alongHigh } = shape;
  for (let i = 0; i < across.length; i++) {
    const atLow = ends[2 * i + lowEnd];
    const atHigh = ends[2 * i + 1 - lowEnd];
    atLow.x = low.x + alongLow[i] * ux - across[i] * uy;
    atLow.y = low.y + alongLow[i] * uy + across[i] * ux;
    atHigh.x = high.x - alongHigh[i] * ux - across[i] * uy;
    atHigh.y = high.y - alongHigh[i] * uy + across[i] * ux;
  }
}

/**
 * The ends a pair's lines (from `linePairs`) are drawn to, for `placePairEnds` with `p` the centre
 * of `group[0].source`; gives them and each line's two, from its source to its target.
 */
export function pairEndPoints(group: readonly StraightLine[]): { ends: End[]; points: [End, End][] } {
  const ends: End[] = [];
  const points: [End, End][] = [];
  const first = group[0]?.source;
  for (const line of group) {
    const onFirst = { x: 0, y: 0 };
    const onOther = { x: 0, y: 0 };
    ends.push(onFirst, onOther);
    points.push(line.source === first ? [onFirst, onOther] : [onOther, onFirst]);
  }
  return { ends, points };
}

/** The two end points of every line that joins two different nodes, by line id. */
export function lineEnds(lines: readonly StraightLine[], centreOf: (id: string) => Centre | undefined): Map<string, [Point, Point]> {
  const found = new Map<string, [Point, Point]>();
  for (const group of linePairs(lines)) {
    const p = centreOf(group[0].source);
    const q = centreOf(group[0].target);
    if (!p || !q) continue;
    const { ends, points } = pairEndPoints(group);
    placePairEnds(pairShape(group.length, p, q), ends, p, q);
    group.forEach((line, i) => found.set(line.id, points[i]));
  }
  return found;
}
