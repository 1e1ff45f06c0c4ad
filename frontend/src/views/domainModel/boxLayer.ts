// The diagram's boxes: one group per box, keyed by id, built in slices so that thousands of boxes
// never hold the page. A box whose content is unchanged is only moved; hover, clicks and double
// clicks are listened to once on the layer.
import type { Layer } from '../shared/diagramFrame';
import { inSlices } from '../shared/slices';
import { bodyRadius, headerPath } from './boxShapes';
import { HEADER_HEIGHT, ROW_HEIGHT } from './boxSize';
import type { Box } from './elkGraph';
import { shownId } from './flowTable';
import { delegateNodeEvents, svgElement, type NodeEvents } from './svg';

const TEXT_INSET = 10;
const ROWS_TOP = HEADER_HEIGHT + 4;

export class BoxLayer {
  private readonly groups = new Map<string, SVGGElement>();
  private readonly contents = new Map<string, string>();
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

  /** Draws the boxes, in slices; false when `isCurrent` said no before the last slice. */
  async draw(boxes: readonly Box[], isCurrent: () => boolean): Promise<boolean> {
    const wanted = new Set(boxes.map((box) => box.id));
    for (const [id, group] of this.groups) {
      if (wanted.has(id)) continue;
      group.remove();
      this.groups.delete(id);
      this.contents.delete(id);
    }
    const root = this.layer.node()!;
    let previous: SVGGElement | undefined;
    const done = await inSlices(
      boxes,
      (box) => {
        const content = contentKey(box);
        let group = this.groups.get(box.id);
        if (!group || this.contents.get(box.id) !== content) {
          const made = buildBox(box);
          if (group) group.replaceWith(made);
          group = made;
          this.groups.set(box.id, group);
          this.contents.set(box.id, content);
        }
        (group as SVGGElement & { __data__?: Box }).__data__ = box;
        group.setAttribute('transform', `translate(${box.x},${box.y})`);
        // Keep the document order of the boxes: the last drawn lies on top.
        const next: ChildNode | null = previous ? previous.nextSibling : root.firstChild;
        if (next !== group) root.insertBefore(group, next);
        previous = group;
      },
      { isCurrent },
    );
    if (done) this.boxes = boxes;
    return done;
  }

  /** Puts the box where its x and y say (a box moved by hand). */
  move(box: Box): void {
    this.groups.get(box.id)?.setAttribute('transform', `translate(${box.x},${box.y})`);
  }

  clear(): void {
    for (const group of this.groups.values()) group.remove();
    this.groups.clear();
    this.contents.clear();
    this.boxes = [];
  }
}

function contentKey(box: Box): string {
  let key = `${box.kind}\n${box.stub}\n${box.name}\n${box.width}\n${box.height}`;
  for (const row of box.rows) key += `\n${row.required ? '!' : ''}${row.name}\t${row.type}`;
  return key;
}

function buildBox(box: Box): SVGGElement {
  const group = svgElement('g', { class: `box ${box.kind}${box.stub ? ' stub' : ''}`, 'data-id': box.id });
  const radius = bodyRadius(box.kind);
  group.append(
    svgElement('rect', { class: 'body', width: box.width, height: box.height, rx: radius }),
    svgElement('path', { class: 'header', d: headerPath(box.width, box.kind, box.rows.length > 0) }),
    svgElement('text', { class: 'title', x: box.width / 2, y: HEADER_HEIGHT / 2 }, box.name),
    svgElement('title', {}, `${shownId(box.id)} (${box.kind})`),
  );
  box.rows.forEach((row, i) => {
    const line = svgElement('g', {
      class: row.required ? 'row required' : 'row',
      transform: `translate(0,${ROWS_TOP + ROW_HEIGHT * i + ROW_HEIGHT / 2})`,
    });
    line.append(svgElement('text', { x: TEXT_INSET }, row.name));
    if (row.type) line.append(svgElement('text', { class: 'type', x: box.width - TEXT_INSET }, row.type));
    group.append(line);
  });
  return group;
}
