// The zoomable drawing surface of the diagram views: `#diagram` with d3-zoom's wheel, drag and
// pinch, all content in one zoomed group, and the zoom buttons.
//
//   const frame = new DiagramFrame({ onBackgroundClick: () => select(undefined), onZoom: (k) => … });
//   const lines = frame.layer('lines');      // layers stack in the order they are made
//   frame.fit(boxes, { top: 46 });           // or frame.center(box, 1.5)
//   const saved = frame.transform;  …  frame.transform = saved;
//
// Zooming restyles nothing: the content group's `--px` becomes one screen pixel in drawing units,
// so every screen-constant width in the style sheet is a multiple of var(--px); only the markers'
// sizes change besides. A click that bubbles up to the svg is a click on the background, so
// content that handles its own clicks stops their propagation.
import { select, type Selection } from 'd3-selection';
import { zoom, zoomIdentity, zoomTransform, type D3ZoomEvent, type ZoomBehavior, type ZoomTransform } from 'd3-zoom';
import { find } from './dom';
import {
  MAX_SCALE,
  MIN_SCALE,
  centerPlacement,
  clampScale,
  fitPlacement,
  markerSize,
  type Box,
  type FitOptions,
  type Placement,
  type Size,
} from './zoomMath';

export interface DiagramFrameOptions {
  /** Every view clears its selection here. */
  readonly onBackgroundClick: (event: MouseEvent) => void;
  /** Runs after every zoom or pan with the new scale. */
  readonly onZoom?: (k: number) => void;
  /** Default `#diagram`. */
  readonly svg?: SVGSVGElement;
}

export type Layer = Selection<SVGGElement, unknown, null, undefined>;

const ZOOM_STEP = 1.3;

export class DiagramFrame {
  readonly svg: SVGSVGElement;
  private readonly content: Layer;
  private readonly behaviour: ZoomBehavior<SVGSVGElement, unknown>;
  private readonly markerWidths = new WeakMap<Element, number>();
  /** A fit or center asked for while the svg had no size (a hidden tab); done once it has one. */
  private pending: (() => void) | undefined;

  constructor(options: DiagramFrameOptions) {
    const svg = options.svg ?? find<SVGSVGElement>('#diagram');
    if (!svg) throw new Error('The page has no diagram.');
    this.svg = svg;
    const surface = select(svg);
    this.content = surface.append('g').attr('class', 'content');
    this.behaviour = zoom<SVGSVGElement, unknown>()
      .scaleExtent([MIN_SCALE, MAX_SCALE])
      .extent(() => {
        const { width, height } = this.size();
        return [
          [0, 0],
          [width, height],
        ];
      })
      .on('zoom', (event: D3ZoomEvent<SVGSVGElement, unknown>) => {
        this.pending = undefined;
        this.applied(event.transform);
        options.onZoom?.(event.transform.k);
      });
    surface.call(this.behaviour).on('dblclick.zoom', null);
    svg.addEventListener('click', (event) => options.onBackgroundClick(event));
    find('#zoom-in')?.addEventListener('click', () => this.zoomBy(ZOOM_STEP));
    find('#zoom-out')?.addEventListener('click', () => this.zoomBy(1 / ZOOM_STEP));
    if (typeof ResizeObserver === 'function') {
      new ResizeObserver(() => {
        if (this.pending && this.hasSize()) this.pending();
      }).observe(svg);
    }
  }

  /** A new group on top of the zoomed content. */
  layer(className: string): Layer {
    return this.content.append('g').attr('class', className);
  }

  get transform(): ZoomTransform {
    return zoomTransform(this.svg);
  }

  /** Goes through d3-zoom, so that its gestures continue from here. */
  set transform(transform: Placement) {
    const k = clampScale(transform.k);
    this.behaviour.transform(select(this.svg), zoomIdentity.translate(transform.x, transform.y).scale(k));
  }

  size(): Size {
    return { width: this.svg.clientWidth, height: this.svg.clientHeight };
  }

  /** Shows all boxes in the area below `top` (default 46) and right of `left` (default 0). */
  fit(boxes: readonly Box[], options: FitOptions = {}): void {
    if (!boxes.length) return;
    this.place(() => fitPlacement(this.size(), boxes, options));
  }

  /** Puts the box in the middle of the view at that scale. */
  center(box: Box, scale = 1): void {
    this.place(() => centerPlacement(this.size(), box, scale));
  }

  /** Scales about the middle of the view, at once. */
  zoomBy(factor: number): void {
    const { width, height } = this.size();
    this.behaviour.scaleBy(select(this.svg), factor, [width / 2, height / 2]);
  }

  private place(placement: () => Placement | undefined): void {
    const run = () => {
      const target = placement();
      if (target) this.transform = target;
    };
    if (this.hasSize()) run();
    else this.pending = run;
  }

  private hasSize(): boolean {
    const { width, height } = this.size();
    return width > 0 && height > 0;
  }

  private applied(transform: ZoomTransform): void {
    this.content.attr('transform', transform.toString()).style('--px', `${1 / transform.k}px`);
    for (const marker of this.svg.querySelectorAll('marker')) {
      let initial = this.markerWidths.get(marker);
      if (initial === undefined) {
        initial = Number(marker.getAttribute('markerWidth')) || 0;
        this.markerWidths.set(marker, initial);
      }
      const size = String(markerSize(initial, transform.k));
      marker.setAttribute('markerWidth', size);
      marker.setAttribute('markerHeight', size);
    }
  }
}
