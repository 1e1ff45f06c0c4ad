// Drawing a laid-out flow into the diagram frame's layers, bottom to top: loop frames, lines,
// boxes, labels. Boxes and lines are kept by id, so a new layout touches only what changed;
// selection and hover afterwards change classes only.
import type { DiagramFrame, Layer } from '../shared/diagramFrame';
import { drawLabels, drawLines, type Label, type LineGroups } from '../shared/lines';
import { labelAnchor } from '../shared/polyline';
import type { Box } from '../shared/zoomMath';
import { BoxLayer, type BoxHandlers } from './boxLayer';
import type { Drawing, FlowLine } from './boxes';
import { IconSymbols } from './icons';

export type DrawHandlers = BoxHandlers;

export function lineLabels(lines: readonly FlowLine[]): Label[] {
  return lines
    .filter((line) => line.label !== '' && line.points.length > 0)
    .map((line) => ({ key: line.id, text: line.label, at: line.labelAt ?? labelAnchor(line.points), className: line.kind }));
}

/** Whether the line's points, taken as a box, meet the view. */
function meets(points: readonly { x: number; y: number }[], view: Box): boolean {
  const xs = points.map((point) => point.x);
  const ys = points.map((point) => point.y);
  return Math.max(...xs) >= view.x && Math.min(...xs) <= view.x + view.width && Math.max(...ys) >= view.y && Math.min(...ys) <= view.y + view.height;
}

export class FlowDrawer {
  private readonly containers: Layer;
  private readonly lines: Layer;
  private readonly boxes: Layer;
  private readonly labels: Layer;
  private readonly boxLayer: BoxLayer;
  private lineGroups: LineGroups<FlowLine> | undefined;
  private hovered: string | undefined;
  private selectedBox: string | undefined;
  private readonly svg: SVGSVGElement;
  private drawings = 0;
  private finished: Promise<void> = Promise.resolve();

  constructor(frame: DiagramFrame, handlers: DrawHandlers) {
    this.containers = frame.layer('containers');
    this.lines = frame.layer('lines');
    this.boxes = frame.layer('boxes');
    this.labels = frame.layer('labels');
    const svg = frame.svg;
    this.svg = svg;
    let defs = svg.querySelector('defs');
    if (!defs) {
      defs = document.createElementNS('http://www.w3.org/2000/svg', 'defs');
      svg.prepend(defs);
    }
    this.boxLayer = new BoxLayer(this.containers.node()!, this.boxes.node()!, new IconSymbols(defs), handlers);
  }

  /**
   * Draws the flow: the boxes meeting `view` (in diagram units) at once, the others in later
   * slices. The promise settles when every box is filled. Until then the drawing is marked
   * `aria-busy`, so assistive technology (and anything else reading it) knows it is not whole yet.
   */
  draw(drawing: Drawing, view?: Box): Promise<void> {
    const mine = ++this.drawings;
    this.svg.setAttribute('aria-busy', 'true');
    const written = this.boxLayer.draw(drawing, view);
    const drawn = drawing.lines.filter((line) => line.points.length >= 2);
    // The lines in view come with the boxes in view, the rest once every box is there.
    const first = view ? drawn.filter((line) => meets(line.points, view)) : drawn;
    this.drawLineSet(first);
    const whole =
      first.length === drawn.length
        ? written
        : written.then(() => {
            if (mine === this.drawings) this.drawLineSet(drawn);
          });
    const done = () => {
      if (mine === this.drawings) this.svg.removeAttribute('aria-busy');
    };
    whole.then(done, done);
    return (this.finished = whole);
  }

  /** Settles when the last drawing is complete, every box and line in. */
  whenDrawn(): Promise<void> {
    return this.finished;
  }

  private drawLineSet(lines: readonly FlowLine[]): void {
    this.lineGroups = drawLines(this.lines, lines, {
      title: (line) => line.label || 'next',
      markerStart: () => undefined,
      markerEnd: (line) => (line.kind === 'note' ? undefined : 'arrow'),
      hover: (line) => {
        this.hovered = line?.id;
        this.highlight(this.selectedBox);
      },
    });
    drawLabels(this.labels, lineLabels(lines));
    this.highlight(this.selectedBox);
  }

  /** Marks the box with this id as selected, and the lines that touch it or are hovered as active. */
  highlight(boxId: string | undefined): void {
    this.selectedBox = boxId;
    this.boxLayer.select(boxId);
    this.lineGroups?.classed(
      'active',
      (line) => line.id === this.hovered || (boxId !== undefined && (line.source === boxId || line.target === boxId)),
    );
  }

  /** Renews the badges and context-menu data of every box (after the overlays changed). */
  renewOverlay(): void {
    this.boxLayer.renewOverlay();
  }
}
