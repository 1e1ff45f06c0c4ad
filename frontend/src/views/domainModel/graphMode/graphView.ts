// The "Graph" drawing: circles placed by a force simulation, bigger with more links, named where
// there is room, opening out of the centre. Positions are remembered for the panel's life, so
// switching modes, filters or focus keeps the picture; an arrangement shown while a focus is set
// is temporary and leaves them alone.
//
//   const graph = new GraphView(nodesLayer, namesLayer, events, { measure, reducedMotion });
//   const drawn = await graph.draw({ nodes, links }, { temporary: !!focus, settle });
//   if (drawn) { lines = drawn.lines; nodes = drawn.discs; graph.open(); }
import { drag, type D3DragEvent } from 'd3-drag';
import { select } from 'd3-selection';
import type { Simulation } from 'd3-force';
import type { Layer } from '../../shared/diagramFrame';
import type { Point } from '../../shared/polyline';
import { repeatInSlices } from '../../shared/slices';
import { clientPoint } from '../moveBoxes';
import type { Graph } from '../graph';
import type { Passing } from '../lineLayer';
import type { Link } from '../links';
import { signature, startAlpha } from './arrangement';
import { DiscLayer, type Disc } from './discLayer';
import { linkCounts, radius } from './discs';
import type { FreeSpace, Rectangle } from './freeSpace';
import { placeNames } from './names';
import { OPENING_MS, openingDelay, openingProgress } from './opening';
import { linePairs, pairEndPoints, pairShape, placePairEnds, type Centre, type End, type PairShape } from './parallelLines';
import { seededRandom } from './random';
import { BADGE_HEIGHT, BADGE_MIN_RADIUS, badgeOffset, badgeWidth } from './selfBadge';
import { makeSimulation, startPositions, type Body as SimulationBody, type Position } from './simulation';
import { boxText } from '../boxSize';

export type { Disc } from './discLayer';

export interface GraphLine extends Link {
  points: Point[];
}

export interface GraphEvents {
  /**
   * Circles moved: the view redraws these lines' paths (all of them when not told) and the labels.
   * `passing`: a step of a movement that goes on, not yet at rest.
   */
  moved(lines?: readonly string[], passing?: Passing): void;
  choose(id: string): void;
  focus(id: string): void;
  hover(id: string | null): void;
  /** The opening animation's progress (0…1), or null when it ended. */
  opening(t: number | null): void;
}

export interface GraphOptions {
  /** The name's width in the 12px font. */
  readonly measure: (text: string) => number;
  /** A pointer event in drawing coordinates. */
  readonly pointer: (event: { readonly clientX: number; readonly clientY: number }) => [number, number];
  readonly reducedMotion: () => boolean;
  readonly random?: () => number;
}

interface Body extends SimulationBody {
  readonly disc: Disc;
  /** The centre as drawn: it follows the simulation once the move would show on the screen. */
  shownX: number;
  shownY: number;
  /** The same with the radius, for the line ends (kept, not made anew on every tick). */
  readonly shown: { readonly id: string; x: number; y: number; readonly radius: number };
  /** The indexes of the pairs of lines at this body. */
  readonly pairs: number[];
}

/** The lines between two different nodes, with the ends they are drawn to, moved in place. */
interface Pair {
  readonly lines: GraphLine[];
  /** Where the lines meet `p` and `q` (see `placePairEnds`), the lines' own points. */
  readonly ends: End[];
  readonly p: Body;
  readonly q: Body;
  /** For the circles at full size. */
  readonly shape: PairShape;
}

interface Current {
  readonly bodies: Body[];
  readonly byId: Map<string, Body>;
  readonly lines: GraphLine[];
  readonly pairs: Pair[];
  /** The pass of `follow` that last took each pair, so that a pair is taken once a pass. */
  readonly pairStamps: Uint32Array;
  stamp: number;
  readonly selfLinks: Map<string, Link[]>;
  readonly simulation: Simulation<Body, undefined>;
  readonly temporary: boolean;
  readonly nameWidths: Map<string, number>;
}

const SETTLED = 0.001;
const FIRST_PICTURE = 0.08;
const DRAG_ALPHA = 0.3;
const DRAG_AFTER = 4;
const LABEL_HEIGHT = 14;
/**
 * While it moves, a circle is written again once it moved a device pixel on the screen: each write
 * costs WebKit more than the simulation's step, and a smaller move does not show. Its lines end
 * where it is drawn.
 */
function shownMove(scale: number): number {
  const ratio = typeof devicePixelRatio === 'number' && devicePixelRatio > 0 ? devicePixelRatio : 1;
  return 1 / ratio / scale;
}
/** While the simulation runs, the names are placed anew every this many ticks; between, they go with their circles. */
const NAMES_EVERY = 10;
/** Every difference shows: the tolerance that writes whatever moved at all. */
const EXACT = Number.MIN_VALUE;
/** From this many circles the graph neither animates its last movements nor its opening. */
const LARGE_GRAPH = 300;

export class GraphView {
  private current: Current | undefined;
  /** The graph whose simulation may still move it (none once halted). */
  private live: Current | undefined;
  /** Where the circles were shown, taken when a simulation rests or stops. */
  private readonly remembered = new Map<string, { x: number; y: number }>();
  private lastSignature: string | undefined;
  private scale = 1;
  private near: readonly string[] | undefined;
  private space: FreeSpace | undefined;
  private animation = 0;
  private runs = 0;
  private ticksSinceNames = 0;
  /** The view was told of a movement that goes on, and not yet of its rest. */
  private waiting = false;
  /** The simulation ticks and has not ended yet. */
  private moving = false;
  private readonly discs: DiscLayer;
  private readonly random: () => number;

  constructor(
    nodesLayer: Layer,
    namesLayer: Layer,
    private readonly events: GraphEvents,
    private readonly options: GraphOptions,
  ) {
    this.random = options.random ?? seededRandom(1);
    this.discs = new DiscLayer(nodesLayer, namesLayer, {
      hover: (id) => events.hover(id),
      click: (id) => events.choose(id),
      doubleClick: (id) => events.focus(id),
    });
    // d3 keeps one drag behaviour per element, and the nodes layer's is the diagram's box moving:
    // the circles are dragged from the layer's parent.
    this.attachDrag(select(nodesLayer.node()!.parentNode as SVGGElement));
  }

  /** The circle group of a node, for its classes and menu data. */
  element(id: string): SVGGElement | undefined {
    return this.discs.element(id);
  }

  /**
   * Builds and runs the simulation for the graph and draws it; gives its discs and lines, or
   * nothing when a newer graph replaced it meanwhile (the settling runs in slices). `placed` hears
   * of the discs once they have their places, before they are drawn.
   */
  async draw(
    graph: Graph,
    options: { temporary: boolean; settle: boolean; placed?: (discs: readonly Disc[]) => void },
  ): Promise<{ discs: Disc[]; lines: GraphLine[] } | undefined> {
    this.halt();
    const run = ++this.runs;
    const counts = linkCounts(graph.nodes, graph.links);
    const selfLinks = new Map<string, Link[]>();
    for (const link of graph.links) {
      if (link.source !== link.target) continue;
      (selfLinks.get(link.source) ?? selfLinks.set(link.source, []).get(link.source)!).push(link);
    }
    const ids = graph.nodes.map((node) => node.id);
    const starts = startPositions(ids, graph.links, this.remembered, this.random);
    const bodies: Body[] = graph.nodes.map((node) => {
      const links = counts.get(node.id) ?? 0;
      const r = radius(node.kind, links);
      const start = starts.get(node.id);
      const disc: Disc = { id: node.id, module: node.module, name: node.name, kind: node.kind, stub: node.stub, links, radius: r, x: 0, y: 0, width: 2 * r, height: 2 * r };
      const shown = { id: node.id, x: NaN, y: NaN, radius: r };
      return { id: node.id, radius: r, links, disc, shownX: NaN, shownY: NaN, shown, pairs: [], ...(start ? { x: start.x, y: start.y } : {}) };
    });
    const simulation = makeSimulation(bodies, graph.links, this.random);
    const allRemembered = ids.every((id) => this.remembered.has(id));
    const arrangement = signature(ids, graph.links.map((link) => link.id));
    simulation.alpha(startAlpha(allRemembered, arrangement === this.lastSignature));
    if (!options.temporary) this.lastSignature = arrangement;
    // A large graph settles before it is shown: moving a thousand circles repaints the whole
    // drawing on every frame, which would make the last movements a slide show.
    const large = bodies.length >= LARGE_GRAPH;
    const threshold = options.settle || large || this.options.reducedMotion() ? SETTLED : FIRST_PICTURE;
    const settled = await repeatInSlices(
      () => {
        if (simulation.alpha() <= threshold) return true;
        simulation.tick();
        return false;
      },
      { isCurrent: () => run === this.runs },
    );
    if (!settled) return undefined;
    const byId = new Map(bodies.map((body) => [body.id, body]));
    const lines: GraphLine[] = graph.links.map((link) => ({ ...link, points: [] }));
    const pairs: Pair[] = [];
    for (const group of linePairs(lines)) {
      const p = byId.get(group[0].source);
      const q = byId.get(group[0].target);
      if (!p || !q) continue;
      const { ends, points } = pairEndPoints(group);
      group.forEach((line, i) => (line.points = points[i]));
      p.pairs.push(pairs.length);
      q.pairs.push(pairs.length);
      pairs.push({ lines: group, ends, p, q, shape: pairShape(group.length, p.shown, q.shown) });
    }
    const current: Current = { bodies, byId, lines, pairs, pairStamps: new Uint32Array(pairs.length), stamp: 0, selfLinks, simulation, temporary: options.temporary, nameWidths: new Map() };
    this.follow(current, EXACT);
    this.remember(current);
    // Where the circles will be is known before they are drawn: the view fits them now, so they
    // are drawn once, at the scale they are seen at.
    options.placed?.(bodies.map((body) => body.disc));
    if (!(await this.discs.draw(bodies.map((body) => body.disc), selfLinks, () => run === this.runs))) return undefined;
    this.current = current;
    this.live = current;
    this.moveCircles(current);
    this.placeBadgesAndNames();
    simulation.on('tick', () => {
      if (this.current !== current) return;
      const start = performance.now();
      this.moving = true;
      let written: Written;
      if (this.animation) {
        // The opening draws the circles; the lines are where the simulation has them.
        const { lines, count } = this.follow(current, EXACT);
        this.events.moved(lines);
        written = { circles: 0, lines: count, names: false };
      } else {
        // Only what moved visibly is written, and the names are placed now and then: a thousand
        // circles, their lines and names written on every tick cost more than the simulation.
        const names = ++this.ticksSinceNames >= NAMES_EVERY;
        written = this.show(current, shownMove(this.scale), names ? 'outlines' : 'tick');
      }
      measureTick(start, written);
    });
    // At rest everything is exactly where the simulation left it.
    simulation.on('end', () => {
      this.moving = false;
      if (this.current === current && !this.animation) this.show(current, EXACT, 'rest');
      this.remember(current);
    });
    if (simulation.alpha() > simulation.alphaMin()) simulation.restart();
    return { discs: bodies.map((body) => body.disc), lines };
  }

  /** The opening animation: every circle comes out of the centre of them all. */
  open(): void {
    const current = this.current;
    if (!current || current.bodies.length < 2 || current.bodies.length >= LARGE_GRAPH || this.options.reducedMotion()) return;
    this.endOpening(false);
    const n = current.bodies.length;
    const ranked = [...current.bodies].sort((a, b) => b.links - a.links);
    const delays = new Map(ranked.map((body, i) => [body.id, openingDelay(i, n)]));
    const start = performance.now();
    const frame = (now: number) => {
      if (this.current !== current) return;
      const t = Math.max(0, (now - start) / OPENING_MS);
      if (t >= 1) {
        this.endOpening(true);
        return;
      }
      let cx = 0;
      let cy = 0;
      for (const body of current.bodies) {
        cx += body.x ?? 0;
        cy += body.y ?? 0;
      }
      cx /= n;
      cy /= n;
      const shown = new Map<Body, Centre>();
      for (const body of current.bodies) {
        const e = openingProgress(t, delays.get(body.id) ?? 0);
        const x = cx + ((body.x ?? 0) - cx) * e;
        const y = cy + ((body.y ?? 0) - cy) * e;
        const grow = Math.max(0.01, e);
        shown.set(body, { id: body.id, x, y, radius: body.radius * grow });
        this.discs.place(body.id, x, y, grow);
      }
      for (const pair of current.pairs) {
        const p = shown.get(pair.p)!;
        const q = shown.get(pair.q)!;
        placePairEnds(pairShape(pair.lines.length, p, q), pair.ends, p, q);
      }
      this.events.opening(t);
      this.animation = window.requestAnimationFrame(frame);
    };
    this.animation = window.requestAnimationFrame(frame);
    this.events.opening(0);
  }

  /** Ends everything: the animation, the simulation, the graph, its circles and names. */
  stop(): void {
    this.halt();
    this.runs++;
    this.current = undefined;
    this.space = undefined;
    this.discs.clear();
  }

  /** "Arrange": the next arrangement starts from scratch. */
  forget(): void {
    // A simulation stopped later would remember its circles again.
    this.halt();
    this.remembered.clear();
    this.lastSignature = undefined;
  }

  zoomed(scale: number): void {
    this.endOpening(true);
    this.scale = scale;
    // Zoomed in, a move that was too small to show may show now.
    if (this.live) this.show(this.live, EXACT, this.moving ? 'outlines' : 'rest');
    else this.placeBadgesAndNames();
  }

  /** The nodes to name first (the highlight's, its centre first), or none for all. */
  highlight(ids: readonly string[] | undefined): void {
    this.near = ids;
    this.placeBadgesAndNames();
  }

  /** Whether a line label of this text fits at this point; if it does, its room is taken. */
  fits(text: string, at: Point): boolean {
    if (!this.space) return false;
    const width = this.options.measure(text) / this.scale;
    const height = LABEL_HEIGHT / this.scale;
    return this.space.take({ x: at.x - width / 2, y: at.y - height / 2, width, height });
  }

  get zoomScale(): number {
    return this.scale;
  }

  /** Stops the timer-driven work without forgetting the graph. */
  private halt(): void {
    this.endOpening(false);
    if (this.live) this.remember(this.live);
    this.current?.simulation.on('tick', null).on('end', null).stop();
    this.live = undefined;
    this.moving = false;
  }

  private endOpening(report: boolean): void {
    if (!this.animation) return;
    window.cancelAnimationFrame(this.animation);
    this.animation = 0;
    if (!report || !this.current) return;
    this.follow(this.current, EXACT);
    this.moveCircles(this.current);
    this.placeBadgesAndNames();
    this.events.moved();
    this.events.opening(null);
  }

  /**
   * Writes the circles that moved by `tolerance` or more since they were last written, their names
   * and lines; past a `tick`, all names too. Tells the view of the lines that changed.
   */
  private show(current: Current, tolerance: number, step: Passing | 'rest'): Written {
    // While they move, the shared paths find their changed lines themselves: no ids to look up.
    const { moved, lines, count } = this.follow(current, tolerance, step === 'rest');
    for (const body of moved) this.discs.place(body.id, body.shownX, body.shownY);
    const names = step !== 'tick';
    if (names) {
      this.ticksSinceNames = 0;
      this.placeBadgesAndNames();
    }
    // Nothing moved and nothing left waiting: a pan at rest costs the view no redraw.
    const written = { circles: moved.length, lines: count, names };
    if (!moved.length && !(names && this.waiting)) return written;
    this.events.moved(lines, step === 'rest' ? undefined : step);
    this.waiting = step !== 'rest';
    return written;
  }

  /**
   * The shown centres of the circles that moved by `tolerance` or more, and the lines at them;
   * gives those bodies, the ids of those lines (none when most lines moved, or when not `named`:
   * then all are redrawn rather than looked up) and how many they are.
   */
  private follow(current: Current, tolerance: number, named = true): { moved: Body[]; lines: string[] | undefined; count: number } {
    // A thousand circles a tick: nothing is made per circle or line that can be kept instead.
    const moved: Body[] = [];
    const pairs: number[] = [];
    const stamp = (current.stamp = (current.stamp + 1) >>> 0 || 1);
    for (const body of current.bodies) {
      const x = body.x ?? 0;
      const y = body.y ?? 0;
      // NaN (never shown) fails both comparisons and so is always written.
      if (Math.abs(x - body.shownX) < tolerance && Math.abs(y - body.shownY) < tolerance) continue;
      body.shownX = body.shown.x = x;
      body.shownY = body.shown.y = y;
      body.disc.x = x - body.radius;
      body.disc.y = y - body.radius;
      moved.push(body);
      for (const pair of body.pairs) {
        if (current.pairStamps[pair] === stamp) continue;
        current.pairStamps[pair] = stamp;
        pairs.push(pair);
      }
    }
    let count = 0;
    for (const index of pairs) {
      const pair = current.pairs[index];
      placePairEnds(pair.shape, pair.ends, pair.p.shown, pair.q.shown);
      count += pair.lines.length;
    }
    if (!named || 2 * pairs.length > current.pairs.length) return { moved, lines: undefined, count };
    const lines: string[] = [];
    for (const index of pairs) for (const line of current.pairs[index].lines) lines.push(line.id);
    return { moved, lines, count };
  }

  /** Where the circles are shown, for the next arrangement of the same nodes. */
  private remember(current: Current): void {
    if (current.temporary) return;
    for (const body of current.bodies) {
      if (Number.isNaN(body.shownX)) continue;
      const known = this.remembered.get(body.id);
      if (known) {
        known.x = body.shownX;
        known.y = body.shownY;
      } else this.remembered.set(body.id, { x: body.shownX, y: body.shownY });
    }
  }

  private moveCircles(current: Current): void {
    for (const body of current.bodies) this.discs.place(body.id, body.shownX, body.shownY);
  }

  private placeBadgesAndNames(): void {
    const current = this.current;
    if (!current) return;
    const scale = this.scale;
    const badges: Rectangle[] = [];
    for (const [id, links] of current.selfLinks) {
      const body = current.byId.get(id);
      if (!body) continue;
      if (body.radius * scale < BADGE_MIN_RADIUS) {
        this.discs.placeBadge(id, undefined, scale);
        continue;
      }
      const offset = badgeOffset(body.radius, scale);
      this.discs.placeBadge(id, offset, scale);
      const width = badgeWidth(links.length) / scale;
      const height = BADGE_HEIGHT / scale;
      badges.push({ x: body.shownX + offset.x - width / 2, y: body.shownY + offset.y - height / 2, width, height });
    }
    const named = current.bodies.map((body) => {
      let width = current.nameWidths.get(body.id);
      if (width === undefined) {
        width = this.options.measure(boxText(body.disc.name));
        current.nameWidths.set(body.id, width);
      }
      return { id: body.id, x: body.shownX, y: body.shownY, radius: body.radius, links: body.links, width };
    });
    const { places, space } = placeNames(named, this.near, scale, badges);
    this.space = space;
    for (const body of current.bodies) this.discs.placeName(body.id, places.get(body.id));
  }

  private attachDrag(host: Layer): void {
    let dragged: { body: Body; grabX: number; grabY: number; startX: number; startY: number; moving: boolean } | undefined;
    const behaviour = drag<SVGGElement, unknown, Body | undefined>()
      .filter((event: MouseEvent) => event.button === 0 && !event.ctrlKey && event.target instanceof Element && event.target.closest('.disc') !== null)
      .subject((event: D3DragEvent<SVGGElement, unknown, Body | undefined>) => {
        const id = (event.sourceEvent.target as Element).closest('.disc')?.getAttribute('data-id');
        return id ? this.current?.byId.get(id) : undefined;
      })
      .clickDistance(DRAG_AFTER)
      .on('start', (event: D3DragEvent<SVGGElement, unknown, Body | undefined>) => {
        const at = clientPoint(event.sourceEvent);
        if (!event.subject || !at) return;
        const [x, y] = this.options.pointer(at);
        const body = event.subject;
        dragged = { body, grabX: x - (body.x ?? 0), grabY: y - (body.y ?? 0), startX: x, startY: y, moving: false };
      })
      .on('drag', (event: D3DragEvent<SVGGElement, unknown, Body | undefined>) => {
        const current = this.current;
        const at = clientPoint(event.sourceEvent);
        if (!dragged || !current || !at) return;
        const [x, y] = this.options.pointer(at);
        if (!dragged.moving) {
          if (Math.hypot(x - dragged.startX, y - dragged.startY) < DRAG_AFTER / this.scale) return;
          dragged.moving = true;
          this.discs.quiet = true;
          this.endOpening(true);
          current.simulation.alphaTarget(DRAG_ALPHA).restart();
        }
        dragged.body.fx = x - dragged.grabX;
        dragged.body.fy = y - dragged.grabY;
      })
      .on('end', () => {
        const current = this.current;
        if (dragged?.moving && current) {
          current.simulation.alphaTarget(0);
          dragged.body.fx = null;
          dragged.body.fy = null;
          this.discs.quiet = false;
          this.events.hover(null);
        }
        dragged = undefined;
      });
    host.call(behaviour as never);
  }
}

/** What a tick wrote: circles moved, lines redrawn, and whether the names were placed anew. */
interface Written {
  readonly circles: number;
  readonly lines: number;
  readonly names: boolean;
}

let measuredTicks = 0;

/**
 * For the benchmarks: the time each tick adds to d3-force's own, with what it wrote, kept for the
 * last few hundred ticks.
 */
function measureTick(start: number, detail: Written): void {
  if (typeof performance.measure !== 'function') return;
  performance.measure('domainModel:tick', { start, detail });
  if (++measuredTicks % 600 === 0) performance.clearMeasures('domainModel:tick');
}
