// The lines of both drawings and their labels, drawn in chunks with the shared line and label
// joins; and the elements by line id, so that a highlight touches only what changes.
import type { Layer } from '../shared/diagramFrame';
import { drawLabels, drawLines, type Label, type LineHandlers } from '../shared/lines';
import { roundedPath } from '../shared/polyline';
import { inSlices } from '../shared/slices';
import { joinInChunks } from './chunks';
import type { Line } from './elkGraph';
import { labelLine } from './lineLabels';

export class LineLayer {
  private readonly groups = new Map<string, SVGGElement>();
  /** Each drawn line's paths with the outline they were last given. */
  private paths: DrawnPaths[] = [];
  private readonly pathsById = new Map<string, DrawnPaths>();
  /** Lines whose wide pointer path has not followed their outline yet. */
  private readonly staleHits = new Set<DrawnPaths>();
  private readonly labelTexts = new Map<string, SVGTextElement[]>();
  private lines: readonly Line[] = [];

  constructor(
    readonly layer: Layer,
    readonly labelsLayer: Layer,
    private readonly handlers: LineHandlers<Line>,
  ) {}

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

  /** Draws the lines that have at least two points; false when a newer drawing took over. */
  async draw(lines: readonly Line[], isCurrent: () => boolean): Promise<boolean> {
    const drawn = lines.filter((line) => line.points.length >= 2);
    const done = await joinInChunks(this.layer, drawn, (group, chunk) => drawLines(group, chunk, this.handlers), isCurrent);
    if (!done) return false;
    // Thousands of lines take long to look up too: in slices, and kept only when all are found.
    const groups = new Map<string, SVGGElement>();
    const paths: DrawnPaths[] = [];
    const found = await inSlices(
      [...this.layer.node()!.querySelectorAll<SVGGElement & { __data__?: Line }>('g.line')],
      (group) => {
        const line = group.__data__;
        if (!line) return;
        groups.set(line.id, group);
        const all = [...group.querySelectorAll('path')];
        paths.push({ line, paths: all.filter((path) => !path.classList.contains('hit')), hits: all.filter((path) => path.classList.contains('hit')), d: all[0]?.getAttribute('d') ?? '' });
      },
      { isCurrent },
    );
    if (!found) return false;
    this.lines = drawn;
    this.groups.clear();
    for (const [id, group] of groups) this.groups.set(id, group);
    this.paths = paths;
    this.pathsById.clear();
    for (const entry of paths) this.pathsById.set(entry.line.id, entry);
    this.staleHits.clear();
    return true;
  }

  /** Sets the line ends again (the graph's highlight takes markers away from the others). */
  renewMarkers(ids: Iterable<string>): void {
    for (const id of ids) {
      const group = this.groups.get(id) as (SVGGElement & { __data__?: Line }) | undefined;
      const line = group?.__data__;
      const stroke = group?.querySelector('path.stroke');
      if (!line || !stroke) continue;
      setMarker(stroke, 'marker-start', this.handlers.markerStart(line));
      setMarker(stroke, 'marker-end', this.handlers.markerEnd(line));
    }
  }

  /**
   * The paths again from the lines' points (boxes moved by hand, circles moving): straight to the
   * kept elements, and only where the outline changed, since the graph does it on every tick.
   * `ids`: only these lines (the others did not move). `passing`: a step of a movement that goes
   * on, where the invisible pointer paths may wait for a later call.
   */
  redrawPaths(ids?: Iterable<string>, passing = false): void {
    const redrawn = ids ? [...ids].flatMap((id) => this.pathsById.get(id) ?? []) : this.paths;
    for (const drawn of redrawn) {
      const d = roundedPath(drawn.line.points);
      if (d === drawn.d) continue;
      drawn.d = d;
      for (const path of drawn.paths) path.setAttribute('d', d);
      if (passing) this.staleHits.add(drawn);
      else for (const path of drawn.hits) path.setAttribute('d', d);
    }
    if (passing) return;
    for (const drawn of this.staleHits) for (const path of drawn.hits) path.setAttribute('d', drawn.d);
    this.staleHits.clear();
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
    this.layer.selectAll('*').remove();
    this.labelsLayer.selectAll('*').remove();
    this.groups.clear();
    this.paths = [];
    this.pathsById.clear();
    this.staleHits.clear();
    this.labelTexts.clear();
    this.lines = [];
  }
}

interface DrawnPaths {
  readonly line: Line;
  /** The visible paths, and the wide ones that take the pointer. */
  readonly paths: SVGPathElement[];
  readonly hits: SVGPathElement[];
  /** The outline they were last given. */
  d: string;
}

function setMarker(path: Element, attribute: string, id: string | undefined): void {
  if (id) path.setAttribute(attribute, `url(#${id})`);
  else path.removeAttribute(attribute);
}
