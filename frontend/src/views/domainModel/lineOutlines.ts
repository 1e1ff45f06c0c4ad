// How a drawn line follows its points: a rounded path gets a new `d`, a straight line (the graph's)
// has its two ends moved in place. While a movement goes on only the visible stroke follows; the
// wide pointer path catches up when it rests. A straight line without line ends may share one
// path with the lines that look like it while it moves (`movingStrokes.ts`).
import { roundedPath } from '../shared/polyline';
import { Segment } from '../shared/svgMoves';
import type { Line } from './elkGraph';

export interface Outline {
  readonly line: Line;
  /** The stroke at the line's points, and the pointer path too unless `passing`. */
  follow(passing: boolean): void;
  /** The pointer path where the line is (nothing written when it is there). */
  catchUp(): void;
  /** The look it shares a path with while it moves, or null when it is drawn on its own. */
  look(): string | null;
}

/** The outline of a line group drawn by `drawLines`. */
export function outlineOf(line: Line, group: SVGGElement): Outline {
  const stroke = group.querySelector<SVGLineElement>('line.stroke');
  const hit = group.querySelector<SVGLineElement>('line.hit');
  if (stroke && hit) return new StraightOutline(line, group, stroke, hit);
  const paths = [...group.querySelectorAll('path')];
  return new PathOutline(
    line,
    paths.filter((path) => !path.classList.contains('hit')),
    paths.filter((path) => path.classList.contains('hit')),
  );
}

class PathOutline implements Outline {
  /** The outline the strokes and the pointer paths were last given. */
  private d: string;
  private hitD: string;

  constructor(
    readonly line: Line,
    private readonly strokes: readonly SVGPathElement[],
    private readonly hits: readonly SVGPathElement[],
  ) {
    this.d = strokes[0]?.getAttribute('d') ?? '';
    this.hitD = hits[0]?.getAttribute('d') ?? '';
  }

  follow(passing: boolean): void {
    const d = roundedPath(this.line.points);
    if (d !== this.d) {
      this.d = d;
      for (const path of this.strokes) path.setAttribute('d', d);
    }
    if (!passing) this.catchUp();
  }

  catchUp(): void {
    if (this.hitD === this.d) return;
    this.hitD = this.d;
    for (const path of this.hits) path.setAttribute('d', this.d);
  }

  look(): null {
    return null;
  }
}

class StraightOutline implements Outline {
  private readonly stroke: Segment;
  private readonly hit: Segment;

  constructor(
    readonly line: Line,
    private readonly group: SVGGElement,
    private readonly strokeElement: SVGLineElement,
    hit: SVGLineElement,
  ) {
    this.stroke = new Segment(strokeElement);
    this.hit = new Segment(hit);
  }

  follow(passing: boolean): void {
    const points = this.line.points;
    if (points.length < 2) return;
    this.stroke.to(points[0].x, points[0].y, points[points.length - 1].x, points[points.length - 1].y);
    if (!passing) this.catchUp();
  }

  catchUp(): void {
    // From the points, not the stroke: a line drawn in a shared path leaves its stroke behind.
    const points = this.line.points;
    if (points.length >= 2) this.hit.to(points[0].x, points[0].y, points[points.length - 1].x, points[points.length - 1].y);
  }

  look(): string | null {
    // The same rule as the style sheet's, which hides these strokes while the lines move.
    if (this.strokeElement.hasAttribute('marker-start') || this.strokeElement.hasAttribute('marker-end')) return null;
    return this.group.classList.contains('faded') ? `${this.line.kind} faded` : this.line.kind;
  }
}
