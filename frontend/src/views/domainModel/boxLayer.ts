// The diagram's boxes: one group per box, keyed by id, built in slices so that thousands of boxes
// never hold the page. A box whose content is unchanged is only moved; hover, clicks and double
// clicks are listened to once on the layer. How much text a box has follows the view (`detail`).
import type { Layer } from '../shared/diagramFrame';
import { appendInSlices, inSlices } from '../shared/slices';
import { bodyRadius, headerPath } from './boxShapes';
import { boxText, HEADER_HEIGHT, ROW_HEIGHT } from './boxSize';
import type { Box } from './elkGraph';
import type { Detail } from './detail';
import { shownId } from './flowTable';
import { delegateNodeEvents, svgElement, type NodeEvents } from './svg';

const TEXT_INSET = 10;
/** Boxes put into the page before the first paint; later slices follow what that one took. */
const BOXES_PER_PAINT = 250;
const ROWS_TOP = HEADER_HEIGHT + 4;

export class BoxLayer {
  private readonly groups = new Map<string, SVGGElement>();
  private readonly contents = new Map<string, string>();
  private readonly details = new Map<string, Detail>();
  private boxes: readonly Box[] = [];

  constructor(
    readonly layer: Layer,
    events: NodeEvents,
  ) {
    delegateNodeEvents(layer.node()!, 'box', events);
  }

  get drawn(): readonly Box[] {
    return this.boxes;
  }

  element(id: string): SVGGElement | undefined {
    return this.groups.get(id);
  }

  /**
   * Draws the boxes; false when `isCurrent` said no first. New and changed boxes are built apart
   * from the page, in slices, and all go in at once: every change to a drawing in the page makes
   * WebKit repaint all of it that is in view, so building in place would repaint it once a slice.
   */
  async draw(boxes: readonly Box[], isCurrent: () => boolean, detail: (box: Box) => Detail): Promise<boolean> {
    const built = new Map<string, SVGGElement>();
    const done = await inSlices(
      boxes,
      (box) => {
        const content = contentKey(box);
        const wanted = detail(box);
        if (this.groups.has(box.id) && this.contents.get(box.id) === content) {
          this.setDetail(this.groups.get(box.id)!, box, wanted);
          return;
        }
        const group = buildShell(box);
        this.details.delete(box.id);
        this.setDetail(group, box, wanted);
        built.set(box.id, group);
        this.contents.set(box.id, content);
      },
      { isCurrent },
    );
    if (!done) {
      // What was built for this run is dropped; the content keys must not claim it was drawn.
      for (const id of built.keys()) this.contents.delete(id);
      return false;
    }
    const wanted = new Set(boxes.map((box) => box.id));
    for (const [id, group] of this.groups) {
      if (wanted.has(id)) continue;
      group.remove();
      this.groups.delete(id);
      this.contents.delete(id);
      this.details.delete(id);
    }
    const ordered: SVGGElement[] = [];
    for (const box of boxes) {
      const made = built.get(box.id);
      if (made) {
        this.groups.get(box.id)?.remove();
        this.groups.set(box.id, made);
      }
      const group = this.groups.get(box.id)!;
      (group as SVGGElement & { __data__?: Box }).__data__ = box;
      group.setAttribute('transform', `translate(${box.x},${box.y})`);
      ordered.push(group);
    }
    // Document order is drawing order: the last box lies on top.
    if (!(await appendInSlices(this.layer.node()!, ordered, BOXES_PER_PAINT, isCurrent))) return false;
    this.boxes = boxes;
    return true;
  }

  /** Writes out as much of each box as the view wants (after zooming and panning). */
  renewDetail(detail: (box: Box) => Detail): void {
    for (const box of this.boxes) {
      const group = this.groups.get(box.id);
      if (group) this.setDetail(group, box, detail(box));
    }
  }

  /** Adds or takes away the box's texts: its name, and its rows after the name. */
  private setDetail(group: SVGGElement, box: Box, wanted: Detail): void {
    const had = this.details.get(box.id) ?? 'shell';
    if (had === wanted) return;
    this.details.set(box.id, wanted);
    if (wanted === 'shell' || had === 'full') for (const part of group.querySelectorAll(':scope > .row, :scope > text.title')) part.remove();
    if (wanted === 'shell') return;
    // Under the overlay's badges, which come last.
    const badges = group.querySelector(':scope > .overlay-badge');
    const add = (parts: Node[]) => {
      for (const part of parts) group.insertBefore(part, badges);
    };
    if (wanted === 'named' || had !== 'named') add([titleText(box)]);
    if (wanted === 'full') add(rows(box));
  }

  /** The texts the box's detail leaves out of the page, made apart (for an export of the whole drawing). */
  leftOut(group: Element): Element[] | undefined {
    const box = (group as Element & { __data__?: Box }).__data__;
    if (!box || this.groups.get(box.id) !== group) return undefined;
    const had = this.details.get(box.id) ?? 'shell';
    if (had === 'full') return undefined;
    return had === 'named' ? rows(box) : [titleText(box), ...rows(box)];
  }

  /** Puts the box where its x and y say (a box moved by hand). */
  move(box: Box): void {
    this.groups.get(box.id)?.setAttribute('transform', `translate(${box.x},${box.y})`);
  }

  clear(): void {
    for (const group of this.groups.values()) group.remove();
    this.groups.clear();
    this.contents.clear();
    this.details.clear();
    this.boxes = [];
  }
}

function contentKey(box: Box): string {
  let key = `${box.kind}\n${box.stub}\n${box.name}\n${box.width}\n${box.height}`;
  for (const row of box.rows) key += `\n${row.required ? '!' : ''}${row.name}\t${row.type}`;
  return key;
}

/** The box without its texts: body, header band and tooltip. */
function buildShell(box: Box): SVGGElement {
  const group = svgElement('g', { class: `box ${box.kind}${box.stub ? ' stub' : ''}`, 'data-id': box.id });
  const radius = bodyRadius(box.kind);
  group.append(
    svgElement('rect', { class: 'body', width: box.width, height: box.height, rx: radius }),
    svgElement('path', { class: 'header', d: headerPath(box.width, box.kind, box.rows.length > 0) }),
    svgElement('title', {}, `${shownId(box.id)} (${box.kind})`),
  );
  return group;
}

/** The box's name, whole in the box's tooltip. */
function titleText(box: Box): SVGTextElement {
  return svgElement('text', { class: 'title', x: box.width / 2, y: HEADER_HEIGHT / 2 }, boxText(box.name, true));
}

function rows(box: Box): SVGGElement[] {
  return box.rows.map((row, i) => {
    const line = svgElement('g', {
      class: row.required ? 'row required' : 'row',
      transform: `translate(0,${ROWS_TOP + ROW_HEIGHT * i + ROW_HEIGHT / 2})`,
    });
    const name = boxText(row.name, row.required);
    const type = row.type && boxText(row.type);
    line.append(svgElement('text', { x: TEXT_INSET }, name));
    if (type) line.append(svgElement('text', { class: 'type', x: box.width - TEXT_INSET }, type));
    // A cut row keeps its whole texts in a tooltip of its own.
    if (name !== row.name || type !== row.type) line.append(svgElement('title', {}, row.type ? `${row.name}: ${row.type}` : row.name));
    return line;
  });
}
