// How a drawn line follows its points: a rounded path gets a new `d`, a straight line (the graph's)
// has its two ends moved in place. While a movement goes on only the visible stroke follows; the
// wide pointer path catches up when it rests.
import { roundedPath } from '../shared/polyline';
import { Segment } from '../shared/svgMoves';
import type { Line } from './elkGraph';

export interface Outline {
  readonly line: Line;
  /** The stroke at the line's points, and the pointer path too unless `passing`; false when nothing changed. */
  follow(passing: boolean): boolean;
  /** The pointer path where the stroke is. */
  catchUp(): void;
}

/** The outline of a line group drawn by `drawLines`. */
export function outlineOf(line: Line, group: SVGGElement): Outline {
  const stroke = group.querySelector<SVGLineElement>('line.stroke');
  const hit = group.querySelector<SVGLineElement>('line.hit');
  if (stroke && hit) return new StraightOutline(line, stroke, hit);
  const paths = [...group.querySelectorAll('path')];
  return new PathOutline(
    line,
    paths.filter((path) => !path.classList.contains('hit')),
    paths.filter((path) => path.classList.contains('hit')),
  );
}

class PathOutline implements Outline {
  /** The outline the paths were last given. */
  private d: string;

  constructor(
    readonly line: Line,
    private readonly strokes: readonly SVGPathElement[],
    private readonly hits: readonly SVGPathElement[],
  ) {
    this.d = strokes[0]?.getAttribute('d') ?? '';
  }

  follow(passing: boolean): boolean {
    const d = roundedPath(this.line.points);
    if (d === this.d) return false;
    this.d = d;
    for (const path of this.strokes) path.setAttribute('d', d);
    if (!passing) this.catchUp();
    return true;
  }

  catchUp(): void {
    for (const path of this.hits) path.setAttribute('d', this.d);
  }
}

class StraightOutline implements Outline {
  private readonly stroke: Segment;
  private readonly hit: Segment;
  private x1 = NaN;
  private y1 = NaN;
  private x2 = NaN;
  private y2 = NaN;

  constructor(
    readonly line: Line,
    stroke: SVGLineElement,
    hit: SVGLineElement,
  ) {
    this.stroke = new Segment(stroke);
    this.hit = new Segment(hit);
  }

  follow(passing: boolean): boolean {
    const points = this.line.points;
    if (points.length < 2) return false;
    const a = points[0];
    const b = points[points.length - 1];
    this.x1 = a.x;
    this.y1 = a.y;
    this.x2 = b.x;
    this.y2 = b.y;
    const changed = this.stroke.to(a.x, a.y, b.x, b.y);
    if (!passing) this.catchUp();
    return changed;
  }

  catchUp(): void {
    if (!Number.isNaN(this.x1)) this.hit.to(this.x1, this.y1, this.x2, this.y2);
  }
}
