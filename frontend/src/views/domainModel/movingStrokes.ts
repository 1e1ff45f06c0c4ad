// While the graph's circles move, the lines that look alike (same kind, faded or not, no line
// ends) are drawn as one path each: a thousand line elements moved on every tick cost more than
// the simulation, one path text per look costs little. A look's path is written again when one of
// its lines' ends changed, found by comparing them with the ends last written: cheaper than being
// told which lines moved. Their own strokes are hidden meanwhile and catch up once the movement
// rests; lines with line ends keep being drawn on their own, since a path's markers go only at its
// very start and end.
//
//   const strokes = new MovingStrokes(linesLayer);
//   strokes.group(lines.map((line) => ({ line, look: lookOf(line) })));   // look null: drawn alone
//   strokes.moved();   // the looks whose lines' ends changed are written again
//   strokes.stop();    // at rest: the lines' own strokes show again
import type { DrawnLine } from '../shared/lines';
import { PathText } from '../shared/pathText';
import { svgElement } from './svg';

/** The class on the lines layer that hides the strokes drawn in the shared paths. */
export const MOVING = 'moving';

interface Look {
  readonly group: SVGGElement & { __data__?: readonly DrawnLine[] };
  readonly path: SVGPathElement;
  /** In the order of their segments. */
  lines: DrawnLine[];
  /** The ends last written, four numbers a line. */
  written: Float64Array;
}

export class MovingStrokes {
  private readonly root = svgElement('g', { class: 'shared-strokes' });
  private looks = new Map<string, Look>();
  private shared = new Set<string>();
  private readonly text = new PathText();

  constructor(private readonly layer: SVGGElement) {}

  /** Whether the lines are drawn in the shared paths now. */
  get active(): boolean {
    return this.root.parentNode === this.layer;
  }

  /** Whether the line is drawn in a shared path (while active). */
  shares(id: string): boolean {
    return this.shared.has(id);
  }

  /**
   * Draws the lines whose look is given in shared paths (the others stay on their own), at their
   * points, from now on or again with new looks.
   */
  group(lines: readonly { readonly line: DrawnLine; readonly look: string | null }[]): void {
    const old = this.looks;
    this.looks = new Map();
    this.shared = new Set();
    for (const { line, look: key } of lines) {
      if (key === null || line.points.length < 2) continue;
      let look = this.looks.get(key);
      if (!look) {
        look = old.get(key) ?? makeLook(key);
        look.lines = [];
        this.looks.set(key, look);
      }
      look.lines.push(line);
      this.shared.add(line.id);
    }
    for (const [key, look] of old) if (!this.looks.has(key)) look.group.remove();
    for (const look of this.looks.values()) {
      // Each look's lines in the order of their segments, so that what is drawn can be told apart.
      look.group.__data__ = look.lines;
      look.written = new Float64Array(4 * look.lines.length).fill(NaN);
      if (look.group.parentNode !== this.root) this.root.append(look.group);
    }
    this.moved();
    // Under the lines drawn on their own, which are the highlighted ones.
    if (!this.active) this.layer.prepend(this.root);
    this.layer.classList.add(MOVING);
  }

  /** Writes again the paths of the looks of which a line's ends changed since they were written. */
  moved(): void {
    for (const look of this.looks.values()) {
      if (!changed(look)) continue;
      const written = look.written;
      let at = 0;
      // From the first point to the last, as the lines' own strokes go.
      for (const line of look.lines) {
        const a = line.points[0];
        const b = line.points[line.points.length - 1];
        this.text.segment((written[at++] = a.x), (written[at++] = a.y), (written[at++] = b.x), (written[at++] = b.y));
      }
      look.path.setAttribute('d', this.text.take());
    }
  }

  /** Every line on its own again. */
  stop(): void {
    this.layer.classList.remove(MOVING);
    this.root.remove();
    for (const look of this.looks.values()) look.group.remove();
    this.looks.clear();
    this.shared.clear();
  }
}

function changed(look: Look): boolean {
  const written = look.written;
  let at = 0;
  for (const line of look.lines) {
    const a = line.points[0];
    const b = line.points[line.points.length - 1];
    if (a.x !== written[at] || a.y !== written[at + 1] || b.x !== written[at + 2] || b.y !== written[at + 3]) return true;
    at += 4;
  }
  return false;
}

function makeLook(key: string): Look {
  const group = svgElement('g', { class: `look ${key}` });
  const path = svgElement('path', { class: 'stroke' });
  group.append(path);
  return { group, path, lines: [], written: new Float64Array(0) };
}
