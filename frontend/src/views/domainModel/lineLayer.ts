// The lines of both drawings and their labels, drawn in chunks with the shared line and label
// joins; and the elements by line id, so that a highlight touches only what changes.
import type { Layer } from '../shared/diagramFrame';
import { drawLabels, drawLines, type Label, type LineHandlers } from '../shared/lines';
import { inSlices } from '../shared/slices';
import { joinInChunks } from './chunks';
import type { Line } from './elkGraph';
import { labelLine } from './lineLabels';
import { outlineOf, type Outline } from './lineOutlines';
import { MovingStrokes } from './movingStrokes';

/**
 * A step of a movement that goes on: after a `tick` the invisible pointer outlines may wait,
 * `outlines` takes them along.
 */
export type Passing = 'tick' | 'outlines';

export class LineLayer {
  private readonly groups = new Map<string, SVGGElement>();
  /** Each drawn line's outline. */
  private outlines: Outline[] = [];
  private readonly outlinesById = new Map<string, Outline>();
  /** Some wide pointer paths have not followed their outlines yet. */
  private hitsBehind = false;
  /** Whether the lines are drawn as straight `line` elements (the graph's). */
  private straight = false;
  private readonly labelTexts = new Map<string, SVGTextElement[]>();
  private lines: readonly Line[] = [];
  /** The straight lines that look alike, drawn as one path while they move. */
  private readonly shared: MovingStrokes;
  /** While they do, the lines drawn on their own. */
  private own: Outline[] = [];
  /** Drawings under way: until one ends, the lines known are the old ones, on their own. */
  private drawing = 0;

  constructor(
    readonly layer: Layer,
    readonly labelsLayer: Layer,
    private readonly handlers: LineHandlers<Line>,
  ) {
    this.shared = new MovingStrokes(layer.node()!);
  }

  /** Whether any label is drawn. */
  get hasLabels(): boolean {
    return this.labelTexts.size > 0;
  }

  get drawn(): readonly Line[] {
    return this.lines;
  }

  element(id: string): SVGGElement | undefined {
    return this.groups.get(id);
  }

  labelsOf(id: string): readonly SVGTextElement[] {
    return this.labelTexts.get(id) ?? [];
  }

  /**
   * Draws the lines that have at least two points, `straight` from the first to the last (the
   * graph's, whose ends move on every tick); false when a newer drawing took over.
   */
  async draw(lines: readonly Line[], isCurrent: () => boolean, straight = false): Promise<boolean> {
    this.drawing++;
    try {
      return await this.drawNow(lines, isCurrent, straight);
    } finally {
      this.drawing--;
    }
  }

  private async drawNow(lines: readonly Line[], isCurrent: () => boolean, straight: boolean): Promise<boolean> {
    const drawn = lines.filter((line) => line.points.length >= 2);
    this.rest();
    // A line kept across a change of shape would keep its old elements.
    if (straight !== this.straight) this.layer.selectAll('*').remove();
    this.straight = straight;
    const done = await joinInChunks(this.layer, drawn, (group, chunk) => drawLines(group, chunk, this.handlers, straight), isCurrent);
    if (!done) return false;
    // Thousands of lines take long to look up too: in slices, and kept only when all are found.
    const groups = new Map<string, SVGGElement>();
    const outlines: Outline[] = [];
    const found = await inSlices(
      [...this.layer.node()!.querySelectorAll<SVGGElement & { __data__?: Line }>('g.line')],
      (group) => {
        const line = group.__data__;
        if (!line) return;
        groups.set(line.id, group);
        outlines.push(outlineOf(line, group));
      },
      { isCurrent },
    );
    if (!found) return false;
    this.lines = drawn;
    this.groups.clear();
    for (const [id, group] of groups) this.groups.set(id, group);
    this.outlines = outlines;
    this.outlinesById.clear();
    for (const outline of outlines) this.outlinesById.set(outline.line.id, outline);
    this.hitsBehind = false;
    return true;
  }

  /**
   * These lines' classes changed: their line ends are set again (the graph's highlight takes them
   * away from the others), and lines that move are grouped by their looks again.
   */
  restyle(ids: Iterable<string>): void {
    for (const id of ids) {
      const group = this.groups.get(id) as (SVGGElement & { __data__?: Line }) | undefined;
      const line = group?.__data__;
      const stroke = group?.querySelector('.stroke');
      if (!line || !stroke) continue;
      setMarker(stroke, 'marker-start', this.handlers.markerStart(line));
      setMarker(stroke, 'marker-end', this.handlers.markerEnd(line));
    }
    if (!this.shared.active) return;
    this.share();
    // A line that leaves its shared path shows its own stroke, left where the line joined it.
    for (const outline of this.own) outline.follow(true);
  }

  /**
   * The paths again from the lines' points (boxes moved by hand, circles moving): straight to the
   * kept elements, and only where the outline changed, since the graph does it on every tick.
   * `ids`: only these lines (the others did not move). `passing`: a step of a movement that goes
   * on; straight lines that look alike are drawn as one path until the movement rests.
   */
  redrawPaths(ids?: Iterable<string>, passing?: Passing): void {
    if (this.straight && passing && !this.drawing) {
      this.moveShared(ids, passing);
      return;
    }
    if (this.shared.active) {
      this.rest();
      return;
    }
    this.follow(ids, passing === 'tick');
  }

  private follow(ids: Iterable<string> | undefined, behind: boolean): void {
    this.each(ids, (outline) => outline.follow(behind));
    this.pointerPaths(behind);
  }

  private moveShared(ids: Iterable<string> | undefined, passing: Passing): void {
    if (!this.shared.active) this.share();
    const behind = passing === 'tick';
    if (ids) {
      this.each(ids, (outline) => {
        if (!this.shared.shares(outline.line.id)) outline.follow(behind);
      });
    } else for (const outline of this.own) outline.follow(behind);
    this.shared.moved();
    // The pointer paths of the lines in shared paths never followed them.
    this.hitsBehind = true;
    this.pointerPaths(behind);
  }

  /** After a step: the pointer paths wait while `behind`, else catch up, once, if any is behind. */
  private pointerPaths(behind: boolean): void {
    if (behind) {
      this.hitsBehind = true;
      return;
    }
    // Once at rest rather than a note per line and tick: each outline knows whether it is behind.
    if (!this.hitsBehind) return;
    this.hitsBehind = false;
    for (const outline of this.outlines) outline.catchUp();
  }

  private share(): void {
    const looks = this.outlines.map((outline) => ({ line: outline.line, look: outline.look() }));
    this.shared.group(looks);
    this.own = this.outlines.filter((outline) => !this.shared.shares(outline.line.id));
  }

  /** After a movement: every line on its own again, where it is. */
  private rest(): void {
    if (!this.shared.active) return;
    for (const outline of this.outlines) outline.follow(false);
    this.shared.stop();
    this.own = [];
    this.hitsBehind = false;
  }

  private each(ids: Iterable<string> | undefined, visit: (outline: Outline) => void): void {
    if (!ids) {
      for (const outline of this.outlines) visit(outline);
      return;
    }
    for (const id of ids) {
      const outline = this.outlinesById.get(id);
      if (outline) visit(outline);
    }
  }

  async drawLabels(labels: readonly Label[], isCurrent: () => boolean = () => true): Promise<boolean> {
    const done = await joinInChunks(this.labelsLayer, labels, (group, chunk) => drawLabels(group, chunk), isCurrent);
    if (!done) return false;
    this.labelTexts.clear();
    for (const text of this.labelsLayer.node()!.querySelectorAll<SVGTextElement & { __data__?: Label }>('text')) {
      const label = text.__data__;
      if (!label) continue;
      const id = labelLine(label.key);
      const list = this.labelTexts.get(id);
      if (list) list.push(text);
      else this.labelTexts.set(id, [text]);
    }
    return true;
  }

  clear(): void {
    this.shared.stop();
    this.own = [];
    this.layer.selectAll('*').remove();
    this.labelsLayer.selectAll('*').remove();
    this.groups.clear();
    this.outlines = [];
    this.outlinesById.clear();
    this.hitsBehind = false;
    this.labelTexts.clear();
    this.lines = [];
  }
}

function setMarker(path: Element, attribute: string, id: string | undefined): void {
  if (id) path.setAttribute(attribute, `url(#${id})`);
  else path.removeAttribute(attribute);
}
