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

/** The two end points of each line of one pair (from `linePairs`), in the group's order. */
export function pairEnds(group: readonly StraightLine[], centreOf: (id: string) => Centre | undefined): ([Point, Point] | undefined)[] {
  const n = group.length;
  return group.map((line, i) => {
    const a = centreOf(line.source);
    const b = centreOf(line.target);
    if (!a || !b) return undefined;
    const spacing = n > 1 ? Math.min(MAX_SPACING, (SPREAD * Math.min(a.radius, b.radius)) / (n - 1)) : 0;
    let offset = (i - (n - 1) / 2) * spacing;
    if (a.id > b.id) offset = -offset;
    const length = Math.hypot(b.x - a.x, b.y - a.y) || 1;
    const ux = (b.x - a.x) / length;
    const uy = (b.y - a.y) / length;
    const end = (c: Centre, sign: number): Point => {
      const d = sign * Math.sqrt(Math.max(0, c.radius * c.radius - offset * offset));
      return { x: c.x + d * ux - offset * uy, y: c.y + d * uy + offset * ux };
    };
    return [end(a, 1), end(b, -1)];
  });
}

/** The two end points of every line that joins two different nodes, by line id. */
export function lineEnds(lines: readonly StraightLine[], centreOf: (id: string) => Centre | undefined): Map<string, [Point, Point]> {
  const ends = new Map<string, [Point, Point]>();
  for (const group of linePairs(lines)) {
    pairEnds(group, centreOf).forEach((pair, i) => {
      if (pair) ends.set(group[i].id, pair);
    });
  }
  return ends;
}
