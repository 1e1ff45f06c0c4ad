// Drawing a laid-out flow into the diagram frame's layers, bottom to top: loop frames, lines,
// boxes, labels. Boxes are joined by id, so a new layout moves the groups it keeps and refills
// only those whose content changed; selection and hover afterwards change classes only.
//
// SVG text is what costs: laying out the texts of a few hundred boxes holds the page's thread for
// most of a second. So the boxes in view are filled at once and the others in small slices, one
// slice per animation frame, nearest to the view first.
import type { Selection } from 'd3-selection';
import type { DiagramFrame, Layer } from '../shared/diagramFrame';
import { drawLabels, drawLines, type Label, type LineGroups } from '../shared/lines';
import { labelAnchor } from '../shared/polyline';
import { nextFrame } from '../shared/nextFrame';
import type { Box } from '../shared/zoomMath';
import { boxTooltip, fillBox } from './boxContent';
import type { Drawing, FlowBox, FlowLine } from './boxes';
import { IconSymbols } from './icons';

export interface DrawHandlers {
  /** A click on a box (not on its open button or badges). */
  click(box: FlowBox, event: MouseEvent): void;
  doubleClick(box: FlowBox, event: MouseEvent): void;
  /** The open button of a box that calls a flow. */
  open(box: FlowBox): void;
  /** The summary of a step, for the tooltips of folded chains. */
  summary(id: string): string;
  /** Adds the overlay's badges to a drawn box. */
  badges(group: SVGGElement, box: FlowBox): void;
  /** The box's `data-vscode-context`. */
  menu(box: FlowBox): string;
}

type BoxGroups = Selection<SVGGElement, FlowBox, SVGGElement, unknown>;

/** Boxes in view are filled at once, up to this many; the rest so many per animation frame. */
const FIRST_SLICE = 60;
const SLICE = 20;

/** A class name made only of what class names may hold, so no text from the project adds classes. */
export function classToken(value: string): string {
  return value.toLowerCase().replace(/[^a-z0-9_-]+/g, '-');
}

export function boxClasses(box: FlowBox, studio: boolean): string {
  const classes = ['box', 'step', classToken(box.kind), classToken(box.category)];
  if (box.container) classes.push('container');
  if (box.color) classes.push(`color-${classToken(box.color)}`);
  if (box.rows.length) classes.push('detailed');
  if (box.disabled) classes.push('disabled');
  if (studio) classes.push('studio');
  return classes.join(' ');
}

export function lineLabels(lines: readonly FlowLine[]): Label[] {
  return lines
    .filter((line) => line.label !== '' && line.points.length > 0)
    .map((line) => ({ key: line.id, text: line.label, at: line.labelAt ?? labelAnchor(line.points), className: line.kind }));
}

/** The boxes by their distance from the view, nearest first (0: in view); without a view, all in order. */
export function fillOrder(boxes: readonly FlowBox[], view: Box | undefined): Array<{ box: FlowBox; distance: number }> {
  const distance = (box: FlowBox) => {
    if (!view) return 0;
    const dx = Math.max(view.x - (box.x + box.width), box.x - (view.x + view.width), 0);
    const dy = Math.max(view.y - (box.y + box.height), box.y - (view.y + view.height), 0);
    return Math.hypot(dx, dy);
  };
  return boxes.map((box) => ({ box, distance: distance(box) })).sort((a, b) => a.distance - b.distance);
}

/** What a box's inside is made from; a box whose key did not change keeps its elements. */
function contentKey(box: FlowBox, studio: boolean, tooltip: string): string {
  return JSON.stringify([studio, box.kind, box.width, box.height, box.label, box.icon, box.calls, box.content, tooltip]);
}

export class FlowDrawer {
  private readonly containers: Layer;
  private readonly lines: Layer;
  private readonly boxes: Layer;
  private readonly labels: Layer;
  private readonly icons: IconSymbols;
  private boxGroups: BoxGroups | undefined;
  private containerGroups: BoxGroups | undefined;
  private lineGroups: LineGroups<FlowLine> | undefined;
  private hovered: string | undefined;
  private selectedBox: string | undefined;
  private readonly filled = new WeakMap<SVGGElement, string>();
  private queue: Array<() => void> = [];
  private scheduled = false;
  private drained: Array<() => void> = [];

  constructor(
    frame: DiagramFrame,
    private readonly handlers: DrawHandlers,
  ) {
    this.containers = frame.layer('containers');
    this.lines = frame.layer('lines');
    this.boxes = frame.layer('boxes');
    this.labels = frame.layer('labels');
    const svg = frame.svg;
    let defs = svg.querySelector('defs');
    if (!defs) {
      defs = document.createElementNS('http://www.w3.org/2000/svg', 'defs');
      svg.prepend(defs);
    }
    this.icons = new IconSymbols(defs);
  }

  /**
   * Draws the flow: the boxes meeting `view` (in diagram units) at once, the others in later
   * slices. The promise settles when every box is filled.
   */
  draw(drawing: Drawing, view?: Box): Promise<void> {
    this.queue = [];
    const studio = drawing.studio;
    this.containerGroups = this.join(this.containers, drawing.boxes.filter((box) => box.container), studio);
    this.boxGroups = this.join(this.boxes, drawing.boxes.filter((box) => !box.container), studio);
    const groups = new Map<string, SVGGElement>();
    for (const selection of [this.containerGroups, this.boxGroups]) selection.each((box, index, nodes) => groups.set(box.id, nodes[index]));
    const fills: Array<() => void> = [];
    let inView = 0;
    for (const { box, distance } of fillOrder(drawing.boxes, view)) {
      const group = groups.get(box.id);
      if (!group) continue;
      const tooltip = boxTooltip(box, this.handlers.summary);
      const key = contentKey(box, studio, tooltip);
      if (this.filled.get(group) === key) continue;
      if (distance === 0) inView++;
      fills.push(() => {
        this.fill(group, box, studio, tooltip);
        this.filled.set(group, key);
      });
    }
    // Without a view (a hidden tab) everything is drawn at once, as nothing is painted meanwhile.
    for (const fill of fills.splice(0, view ? Math.min(inView, FIRST_SLICE) : fills.length)) fill();

    const drawn = drawing.lines.filter((line) => line.points.length >= 2);
    this.lineGroups = drawLines(this.lines, drawn, {
      title: (line) => line.label || 'next',
      markerStart: () => undefined,
      markerEnd: (line) => (line.kind === 'note' ? undefined : 'arrow'),
      hover: (line) => {
        this.hovered = line?.id;
        this.highlight(this.selectedBox);
      },
    });
    drawLabels(this.labels, lineLabels(drawn));
    this.highlight(this.selectedBox);
    this.queue = fills;
    return this.whenFilled();
  }

  /** Settles when every box of the last drawing is filled. */
  whenFilled(): Promise<void> {
    if (!this.queue.length) return Promise.resolve();
    this.schedule();
    return new Promise((resolve) => this.drained.push(resolve));
  }

  /** Marks the box with this id as selected, and the lines that touch it or are hovered as active. */
  highlight(boxId: string | undefined): void {
    this.selectedBox = boxId;
    for (const groups of [this.boxGroups, this.containerGroups]) groups?.classed('selected', (box) => box.id === boxId);
    this.lineGroups?.classed(
      'active',
      (line) => line.id === this.hovered || (boxId !== undefined && (line.source === boxId || line.target === boxId)),
    );
  }

  /** Renews the badges and context-menu data of every box (after the overlays changed). */
  renewOverlay(): void {
    for (const groups of [this.boxGroups, this.containerGroups]) {
      groups?.each((box, index, nodes) => {
        const group = nodes[index];
        for (const badge of group.querySelectorAll(':scope > .overlay-badge')) badge.remove();
        this.handlers.badges(group, box);
        group.setAttribute('data-vscode-context', this.handlers.menu(box));
      });
    }
  }

  private schedule(): void {
    if (this.scheduled) return;
    this.scheduled = true;
    void nextFrame().then(() => {
      this.scheduled = false;
      for (const fill of this.queue.splice(0, SLICE)) fill();
      if (this.queue.length) {
        this.schedule();
      } else {
        for (const resolve of this.drained.splice(0)) resolve();
      }
    });
  }

  private fill(group: SVGGElement, box: FlowBox, studio: boolean, tooltip: string): void {
    fillBox(group, box, studio, this.icons, tooltip);
    this.handlers.badges(group, box);
    const open = group.querySelector('.open');
    open?.addEventListener('click', (event) => {
      event.stopPropagation();
      this.handlers.open(box);
    });
    open?.addEventListener('dblclick', (event) => event.stopPropagation());
  }

  private join(layer: Layer, boxes: readonly FlowBox[], studio: boolean): BoxGroups {
    const { handlers } = this;
    return layer
      .selectAll<SVGGElement, FlowBox>('g.box')
      .data(boxes, (box) => box.id)
      .join('g')
      .attr('class', (box) => boxClasses(box, studio))
      .attr('data-id', (box) => box.id)
      .attr('transform', (box) => `translate(${box.x},${box.y})`)
      .attr('data-vscode-context', (box) => handlers.menu(box))
      .on('click', (event: MouseEvent, box) => {
        event.stopPropagation();
        handlers.click(box, event);
      })
      .on('dblclick', (event: MouseEvent, box) => {
        event.stopPropagation();
        handlers.doubleClick(box, event);
      });
  }
}
