// The zoomable drawing surface of the diagram views: `#diagram` with d3-zoom's wheel, drag and
// pinch, all content in one group, and the zoom buttons.
//
//   const frame = new DiagramFrame({ onBackgroundClick: () => select(undefined), onZoom: (k) => … });
//   const lines = frame.layer('lines');      // layers stack in the order they are made
//   frame.fit(boxes, { top: 46 });           // or frame.center(box, 1.5)
//   const saved = frame.transform;  …  frame.transform = saved;
//
// WebKitGTK composites no SVG: a transform on a group inside the svg repaints the whole drawing
// on every frame of a pan (a second and more at a few thousand boxes). So the svg sits in an HTML
// wrapper that takes the zoom as a CSS transform, which the compositor moves without repainting;
// the svg is sized to its content (kept up as the content changes), and a clipping surface in the
// svg's old place takes the gestures. Drawing coordinates are unchanged: a point (x, y) of the
// content is at (x, y) in the wrapper; `pointer` turns a pointer event into them (d3.pointer on
// content elements cannot, see there).
//
// Zooming restyles little: the content group's `--px` becomes one screen pixel in drawing units,
// so every screen-constant width in the style sheet is a multiple of var(--px); only the markers'
// sizes change besides. Both repaint the drawing, so while the user's wheel or pinch goes on they
// wait until it rests. A click that bubbles up to the surface is a click on the background, so
// content that handles its own clicks stops their propagation.
import { select, type Selection } from 'd3-selection';
import { zoom, zoomIdentity, zoomTransform, type D3ZoomEvent, type ZoomBehavior, type ZoomTransform } from 'd3-zoom';
import { find } from './dom';
import {
  MAX_SCALE,
  MIN_SCALE,
  boundsOf,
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
  /**
   * Default true: moved content (changed positions and paths) resizes the svg by itself. A view
   * that moves thousands of elements on every frame says false and calls `contentMoved` once
   * instead: each watched change costs a record.
   */
  readonly watchMoves?: boolean;
}

export type Layer = Selection<SVGGElement, unknown, null, undefined>;

const ZOOM_STEP = 1.3;
/** How long a wheel or pinch must rest before line widths and ends follow its scale. */
const RESTYLE_AFTER_MS = 150;
/** Room kept around the content, so that small changes do not resize the svg. */
const BOUNDS_MARGIN = 600;

interface Bounds {
  x: number;
  y: number;
  width: number;
  height: number;
}

export class DiagramFrame {
  readonly svg: SVGSVGElement;
  /** The clipping box in the svg's place: it takes the gestures and the background clicks. */
  readonly surface: HTMLDivElement;
  private readonly zoomed: HTMLDivElement;
  private readonly content: Layer;
  private readonly behaviour: ZoomBehavior<HTMLDivElement, unknown>;
  private readonly markerWidths = new WeakMap<Element, number>();
  /** A fit or center asked for while the surface had no size (a hidden tab); done once it has one. */
  private pending: (() => void) | undefined;
  private styledScale = NaN;
  private restyle: ReturnType<typeof setTimeout> | undefined;
  /** The drawing units the svg covers; none before anything was drawn. */
  private bounds: Bounds = { x: 0, y: 0, width: 0, height: 0 };
  private boundsQueued = false;

  constructor(options: DiagramFrameOptions) {
    const svg = options.svg ?? find<SVGSVGElement>('#diagram');
    if (!svg) throw new Error('The page has no diagram.');
    this.svg = svg;
    this.surface = document.createElement('div');
    this.surface.className = 'diagram-surface';
    this.zoomed = document.createElement('div');
    this.zoomed.className = 'diagram-zoom';
    svg.replaceWith(this.surface);
    this.surface.append(this.zoomed);
    this.zoomed.append(svg);
    this.placeSvg();
    this.content = select(svg).append('g').attr('class', 'content');
    this.behaviour = zoom<HTMLDivElement, unknown>()
      .scaleExtent([MIN_SCALE, MAX_SCALE])
      .extent(() => {
        const { width, height } = this.size();
        return [
          [0, 0],
          [width, height],
        ];
      })
      .on('zoom', (event: D3ZoomEvent<HTMLDivElement, unknown>) => {
        this.pending = undefined;
        this.applied(event.transform, event.sourceEvent !== null && event.sourceEvent !== undefined);
        options.onZoom?.(event.transform.k);
      });
    select(this.surface).call(this.behaviour).on('dblclick.zoom', null);
    this.applied(zoomIdentity, false);
    this.surface.addEventListener('click', (event) => options.onBackgroundClick(event));
    find('#zoom-in')?.addEventListener('click', () => this.zoomBy(ZOOM_STEP));
    find('#zoom-out')?.addEventListener('click', () => this.zoomBy(1 / ZOOM_STEP));
    if (typeof ResizeObserver === 'function') {
      new ResizeObserver(() => {
        if (this.pending && this.hasSize()) this.pending();
      }).observe(this.surface);
    }
    const Observer = window.MutationObserver;
    if (typeof Observer === 'function') {
      const moves = options.watchMoves ?? true;
      new Observer(() => this.queueBounds()).observe(this.content.node()!, {
        childList: true,
        subtree: true,
        ...(moves ? { attributes: true, attributeFilter: ['transform', 'd', 'x', 'y', 'width', 'height'] } : {}),
      });
    }
  }

  /** The content moved: the svg is sized to it again before the next frame. */
  contentMoved(): void {
    this.queueBounds();
  }

  /** A new group on top of the zoomed content. */
  layer(className: string): Layer {
    return this.content.append('g').attr('class', className);
  }

  get transform(): ZoomTransform {
    return zoomTransform(this.surface);
  }

  /** Goes through d3-zoom, so that its gestures continue from here. */
  set transform(transform: Placement) {
    const k = clampScale(transform.k);
    this.behaviour.transform(select(this.surface), zoomIdentity.translate(transform.x, transform.y).scale(k));
  }

  /**
   * Where a pointer event is, in drawing coordinates. d3.pointer cannot tell inside the content:
   * WebKit's getScreenCTM leaves out the wrapper's CSS transform.
   */
  pointer(event: { readonly clientX: number; readonly clientY: number }): [number, number] {
    const rect = this.surface.getBoundingClientRect();
    return this.transform.invert([event.clientX - rect.left - this.surface.clientLeft, event.clientY - rect.top - this.surface.clientTop]);
  }

  size(): Size {
    return { width: this.surface.clientWidth, height: this.surface.clientHeight };
  }

  /** Shows all boxes in the area below `top` (default 46) and right of `left` (default 0). */
  fit(boxes: readonly Box[], options: FitOptions = {}): void {
    if (!boxes.length) return;
    // The boxes are what is about to be drawn, or was: the svg gets their room at once.
    this.hold(boundsOf(boxes));
    this.place(() => fitPlacement(this.size(), boxes, options));
  }

  /** Puts the box in the middle of the view at that scale. */
  center(box: Box, scale = 1): void {
    this.place(() => centerPlacement(this.size(), box, scale));
  }

  /** Scales about the middle of the view, at once. */
  zoomBy(factor: number): void {
    const { width, height } = this.size();
    this.behaviour.scaleBy(select(this.surface), factor, [width / 2, height / 2]);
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

  private applied(transform: ZoomTransform, byUser: boolean): void {
    this.zoomed.style.transform = `translate(${transform.x}px,${transform.y}px) scale(${transform.k})`;
    if (transform.k === this.styledScale) return;
    clearTimeout(this.restyle);
    if (byUser) this.restyle = setTimeout(() => this.styleFor(this.transform.k), RESTYLE_AFTER_MS);
    else this.styleFor(transform.k);
  }

  /** Line widths and ends for the scale: one screen pixel as `--px`, markers at their screen size. */
  private styleFor(k: number): void {
    this.styledScale = k;
    this.content.style('--px', `${1 / k}px`);
    for (const marker of this.svg.querySelectorAll('marker')) {
      let initial = this.markerWidths.get(marker);
      if (initial === undefined) {
        initial = Number(marker.getAttribute('markerWidth')) || 0;
        this.markerWidths.set(marker, initial);
      }
      const size = String(markerSize(initial, k));
      marker.setAttribute('markerWidth', size);
      marker.setAttribute('markerHeight', size);
    }
  }

  /** Once per frame at most: grows (or shrinks) the svg to hold its content with a margin. */
  private queueBounds(): void {
    if (this.boundsQueued) return;
    this.boundsQueued = true;
    const frame = window.requestAnimationFrame?.bind(window) ?? ((run: () => void) => setTimeout(run, 16));
    frame(() => {
      this.boundsQueued = false;
      this.fitBounds();
    });
  }

  private fitBounds(): void {
    const node = this.content.node()!;
    if (typeof node.getBBox !== 'function') return;
    const box = node.getBBox();
    if (box.width === 0 && box.height === 0) return;
    const b = this.bounds;
    // Much larger than the content (it shrank): sized down, so the compositor keeps no empty tiles.
    const roomy = b.width * b.height > 4 * (box.width + 2 * BOUNDS_MARGIN) * (box.height + 2 * BOUNDS_MARGIN);
    if (roomy) this.bounds = { x: 0, y: 0, width: 0, height: 0 };
    this.hold(box);
  }

  /**
   * Makes the svg hold the box. Every resize repaints the whole drawing, so it grows with a margin
   * of its own size: a drawing built piece by piece resizes it a few times, not at every piece.
   */
  private hold(box: Box): void {
    const b = this.bounds;
    if (b.width > 0 && box.x >= b.x && box.y >= b.y && box.x + box.width <= b.x + b.width && box.y + box.height <= b.y + b.height) return;
    const x1 = b.width > 0 ? Math.min(b.x, box.x) : box.x;
    const y1 = b.width > 0 ? Math.min(b.y, box.y) : box.y;
    const x2 = b.width > 0 ? Math.max(b.x + b.width, box.x + box.width) : box.x + box.width;
    const y2 = b.width > 0 ? Math.max(b.y + b.height, box.y + box.height) : box.y + box.height;
    const mx = Math.max(BOUNDS_MARGIN, (x2 - x1) / 4);
    const my = Math.max(BOUNDS_MARGIN, (y2 - y1) / 4);
    this.bounds = { x: Math.floor(x1 - mx), y: Math.floor(y1 - my), width: Math.ceil(x2 - x1 + 2 * mx), height: Math.ceil(y2 - y1 + 2 * my) };
    this.placeSvg();
  }

  private placeSvg(): void {
    const { x, y, width, height } = this.bounds.width > 0 ? this.bounds : { x: 0, y: 0, width: 1, height: 1 };
    this.svg.setAttribute('viewBox', `${x} ${y} ${width} ${height}`);
    this.svg.setAttribute('width', String(width));
    this.svg.setAttribute('height', String(height));
    this.svg.style.left = `${x}px`;
    this.svg.style.top = `${y}px`;
  }
}

