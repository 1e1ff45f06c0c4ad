// While the graph's circles move, the lines that look alike (same kind, faded or not, no line
// ends) are drawn as one path each: a thousand line elements moved on every tick cost more than
// the simulation, one path text per look costs little. Their own strokes are hidden meanwhile and
// catch up once the movement rests; lines with line ends keep being drawn on their own, since a
// path's markers go only at its very start and end.
//
//   const strokes = new MovingStrokes(linesLayer);
//   strokes.group(lines.map((line) => ({ line, look: lookOf(line) })));   // look null: drawn alone
//   strokes.moved(ids);   // those lines' points changed
//   strokes.stop();       // at rest: the lines' own strokes show again
import type { DrawnLine } from '../shared/lines';
import { PathText } from '../shared/pathText';
import { svgElement } from './svg';

/** The class on the lines layer that hides the strokes drawn in the shared paths. */
export const MOVING = 'moving';

interface Look {
  readonly group: SVGGElement & { __data__?: readonly DrawnLine[] };
  readonly path: SVGPathElement;
  /** In the order of their segments. */
  readonly lines: DrawnLine[];
  changed: boolean;
}

export class MovingStrokes {
  private readonly root = svgElement('g', { class: 'shared-strokes' });
  private looks = new Map<string, Look>();
  private lookOf = new Map<string, Look>();
  private readonly text = new PathText();

  constructor(private readonly layer: SVGGElement) {}

  /** Whether the lines are drawn in the shared paths now. */
  get active(): boolean {
    return this.root.parentNode === this.layer;
  }

  /** Whether the line is drawn in a shared path (while active). */
  shares(id: string): boolean {
    return this.lookOf.has(id);
  }

  /**
   * Draws the lines whose look is given in one path per look (the others stay on their own), at
   * their points, from now on or again with new looks.
   */
  group(lines: readonly { readonly line: DrawnLine; readonly look: string | null }[]): void {
    const old = this.looks;
    this.looks = new Map();
    this.lookOf = new Map();
    for (const { line, look: key } of lines) {
      if (key === null || line.points.length < 2) continue;
      let look = this.looks.get(key);
      if (!look) {
        look = old.get(key) ?? makeLook(key);
        look.lines.length = 0;
        look.changed = true;
        this.looks.set(key, look);
      }
      this.lookOf.set(line.id, look);
      look.lines.push(line);
    }
    for (const [key, look] of old) if (!this.looks.has(key)) look.group.remove();
    // Each look's lines in the order of their segments, so that what is drawn can be told apart.
    for (const look of this.looks.values()) {
      look.group.__data__ = look.lines;
      if (look.group.parentNode !== this.root) this.root.append(look.group);
    }
    this.write();
    // Under the lines drawn on their own, which are the highlighted ones.
    if (!this.active) this.layer.prepend(this.root);
    this.layer.classList.add(MOVING);
  }

  /** These lines' points changed (all of them when not told). */
  moved(ids?: Iterable<string>): void {
    if (ids) {
      for (const id of ids) {
        const look = this.lookOf.get(id);
        if (look) look.changed = true;
      }
    } else for (const look of this.looks.values()) look.changed = true;
    this.write();
  }

  /** Every line on its own again. */
  stop(): void {
    this.layer.classList.remove(MOVING);
    this.root.remove();
    for (const look of this.looks.values()) look.group.remove();
    this.looks.clear();
    this.lookOf.clear();
  }

  private write(): void {
    for (const look of this.looks.values()) {
      if (!look.changed) continue;
      look.changed = false;
      // From the first point to the last, as the lines' own strokes go.
      for (const line of look.lines) {
        const a = line.points[0];
        const b = line.points[line.points.length - 1];
        this.text.segment(a.x, a.y, b.x, b.y);
      }
      look.path.setAttribute('d', this.text.take());
    }
  }
}

function makeLook(key: string): Look {
  const group = svgElement('g', { class: `look ${key}` });
  const path = svgElement('path', { class: 'stroke' });
  group.append(path);
  return { group, path, lines: [], changed: true };
}
