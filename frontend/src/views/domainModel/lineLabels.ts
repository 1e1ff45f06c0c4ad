// The texts on a drawn line: its name at the middle of its longest run, and each end's text
// ("1", "*") a little along the line from the box and off to its side.
import type { Label } from '../shared/lines';
import { labelAnchor, type Point } from '../shared/polyline';
import { boxText } from './boxSize';

export interface LabelledLine {
  readonly id: string;
  readonly label: string;
  readonly sourceEnd: string;
  readonly targetEnd: string;
  readonly points: readonly Point[];
}

const ALONG = 14;
const ASIDE = 8;

/** Where an end text goes for the end at `at` whose neighbour on the line is `next`; distances divided by `scale`. */
export function endPoint(at: Point, next: Point, scale = 1): Point {
  const length = Math.hypot(next.x - at.x, next.y - at.y) || 1;
  const ux = (next.x - at.x) / length;
  const uy = (next.y - at.y) / length;
  return { x: at.x + (ALONG * ux + ASIDE * Math.abs(uy)) / scale, y: at.y + (ALONG * uy - ASIDE * Math.abs(ux)) / scale };
}

/** The labels of one line, keyed by line id and part. `fits`, when given, decides whether the name goes on. */
export function labelsOf(line: LabelledLine, scale = 1, fits?: (text: string, at: Point) => boolean): Label[] {
  const { points } = line;
  if (points.length < 2) return [];
  const labels: Label[] = [];
  if (line.label) {
    const at = labelAnchor(points);
    // Cut as a box's texts are; the line's tooltip keeps it whole.
    const text = boxText(line.label);
    if (!fits || fits(text, at)) labels.push({ key: `${line.id}\nlabel`, text, at, className: 'label' });
  }
  if (line.sourceEnd) labels.push({ key: `${line.id}\nsource`, text: line.sourceEnd, at: endPoint(points[0], points[1], scale), className: 'end' });
  if (line.targetEnd) {
    const last = points.length - 1;
    labels.push({ key: `${line.id}\ntarget`, text: line.targetEnd, at: endPoint(points[last], points[last - 1], scale), className: 'end' });
  }
  return labels;
}

/** The line a label key belongs to. */
export function labelLine(key: string): string {
  return key.slice(0, key.lastIndexOf('\n'));
}
