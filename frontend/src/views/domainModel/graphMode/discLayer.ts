// The graph's circles, their self-link badges and their names, drawn by hand and keyed by id.
// Positions change on every tick, so each write is skipped when the value is the one already set.
import type { Layer } from '../../shared/diagramFrame';
import { shownId } from '../flowTable';
import type { NodeKind } from '../graph';
import type { Link } from '../links';
import { appendInSlices, inSlices } from '../../shared/slices';
import { Translation } from '../../shared/svgMoves';
import { delegateNodeEvents, svgElement, type NodeEvents } from '../svg';
import { isEntityKind } from './discs';
import { GLYPHS, GLYPH_RADIUS, LOOP_ICON, discShape } from './discShapes';
import type { NamePlace } from './names';
import { BADGE_HEIGHT, badgeTooltip, badgeWidth } from './selfBadge';
import { boxText } from '../boxSize';

export interface Disc {
  readonly id: string;
  readonly module: string;
  readonly name: string;
  readonly kind: NodeKind;
  readonly stub: boolean;
  readonly links: number;
  readonly radius: number;
  /** The bounding square: what the view fits, centres and highlights. */
  x: number;
  y: number;
  width: number;
  height: number;
}

interface Drawn {
  readonly group: SVGGElement;
  readonly name: SVGTextElement;
  readonly badge?: SVGGElement;
  readonly at: Translation;
  /** The name goes by a transform as well: one write to move it rather than x and y. */
  readonly nameAt: Translation;
  /** The centre last written at full size: a shown name keeps its place beside it. */
  cx: number;
  cy: number;
  /** The shown name's place from the centre, or nothing while it is hidden. */
  nameFrom: { dx: number; dy: number } | undefined;
  /** The name's font size and halo as last written. */
  nameSize: string;
  badgeState: string;
}

export class DiscLayer {
  private readonly drawn = new Map<string, Drawn>();
  /** Pointer events are ignored while a circle is dragged. */
  quiet = false;

  constructor(
    private readonly layer: Layer,
    private readonly namesLayer: Layer,
    events: NodeEvents,
  ) {
    delegateNodeEvents(layer.node()!, 'disc', events, () => this.quiet);
  }

  element(id: string): SVGGElement | undefined {
    return this.drawn.get(id)?.group;
  }

  /**
   * Replaces the drawn circles with these (kept where the disc is unchanged), each at its place.
   * New ones are built apart from the page in slices and go in between paints, as the diagram's
   * boxes do; false when `isCurrent` said no first.
   */
  async draw(discs: readonly Disc[], selfLinks: ReadonlyMap<string, readonly Link[]>, isCurrent: () => boolean): Promise<boolean> {
    const built: { disc: Disc; made: ReturnType<typeof buildDisc>; key: string }[] = [];
    const done = await inSlices(
      discs,
      (disc) => {
        const selfs = selfLinks.get(disc.id) ?? [];
        const key = `${disc.kind}\n${disc.stub}\n${disc.name}\n${disc.radius}\n${disc.links}\n${selfs.map((link) => link.id).join(' ')}`;
        const old = this.drawn.get(disc.id);
        if (old && old.group.getAttribute('data-key') === key) return;
        const made = buildDisc(disc, selfs);
        made.group.setAttribute('data-key', key);
        built.push({ disc, made, key });
      },
      { isCurrent },
    );
    if (!done) return false;
    const wanted = new Set(discs.map((disc) => disc.id));
    for (const [id, drawn] of this.drawn) {
      if (wanted.has(id)) continue;
      drawn.group.remove();
      drawn.name.remove();
      this.drawn.delete(id);
    }
    for (const disc of discs) {
      const old = this.drawn.get(disc.id);
      if (old) (old.group as SVGGElement & { __data__?: Disc }).__data__ = disc;
    }
    const groups: SVGGElement[] = [];
    const names: SVGTextElement[] = [];
    for (const { disc, made } of built) {
      (made.group as SVGGElement & { __data__?: Disc }).__data__ = disc;
      const old = this.drawn.get(disc.id);
      old?.group.remove();
      old?.name.remove();
      groups.push(made.group);
      names.push(made.name);
      const drawn: Drawn = { ...made, at: new Translation(made.group), nameAt: new Translation(made.name), cx: NaN, cy: NaN, nameFrom: undefined, nameSize: '', badgeState: '' };
      drawn.at.to(disc.x + disc.radius, disc.y + disc.radius);
      this.drawn.set(disc.id, drawn);
    }
    this.namesLayer.node()!.append(...names);
    return appendInSlices(this.layer.node()!, groups, DISCS_PER_PAINT, isCurrent);
  }

  /**
   * Puts a circle at its centre, scaled (the opening animation grows them out of nothing); at full
   * size its shown name goes along.
   */
  place(id: string, x: number, y: number, scale = 1): void {
    const drawn = this.drawn.get(id);
    if (!drawn) return;
    drawn.at.to(x, y, scale);
    if (scale !== 1) return;
    drawn.cx = x;
    drawn.cy = y;
    if (drawn.nameFrom) drawn.nameAt.to(x + drawn.nameFrom.dx, y + drawn.nameFrom.dy);
  }

  /** The badge at its place beside the circle, at screen size, or hidden. */
  placeBadge(id: string, offset: { x: number; y: number } | undefined, scale: number): void {
    const drawn = this.drawn.get(id);
    const badge = drawn?.badge;
    if (!drawn || !badge) return;
    const transform = offset ? `translate(${round(offset.x)},${round(offset.y)}) scale(${1 / scale})` : 'none';
    if (transform === drawn.badgeState) return;
    drawn.badgeState = transform;
    if (!offset) {
      badge.setAttribute('display', 'none');
      return;
    }
    badge.removeAttribute('display');
    badge.setAttribute('transform', transform);
  }

  /** Shows the name at its place (beside the circle where it was last put), or hides it. */
  placeName(id: string, place: NamePlace | undefined): void {
    const drawn = this.drawn.get(id);
    if (!drawn) return;
    const name = drawn.name;
    if (!place) {
      if (drawn.nameFrom) name.classList.add('off');
      drawn.nameFrom = undefined;
      return;
    }
    if (!drawn.nameFrom) name.classList.remove('off');
    drawn.nameFrom = { dx: place.x - drawn.cx, dy: place.y - drawn.cy };
    drawn.nameAt.to(place.x, place.y);
    const size = `${round(place.size)} ${round(place.halo)}`;
    if (size === drawn.nameSize) return;
    drawn.nameSize = size;
    name.style.fontSize = `${round(place.size)}px`;
    name.style.strokeWidth = String(round(place.halo));
  }

  clear(): void {
    for (const drawn of this.drawn.values()) {
      drawn.group.remove();
      drawn.name.remove();
    }
    this.drawn.clear();
  }
}

function buildDisc(disc: Disc, selfLinks: readonly Link[]): { group: SVGGElement; name: SVGTextElement; badge?: SVGGElement } {
  const group = svgElement('g', { class: `disc ${disc.kind}${disc.stub ? ' stub' : ''}`, 'data-id': disc.id });
  const { half, rounding } = discShape(disc.kind, disc.radius);
  for (const part of ['ring', 'gap', 'body']) {
    group.append(svgElement('rect', { class: part, x: -half, y: -half, width: 2 * half, height: 2 * half, rx: rounding }));
  }
  const glyph = GLYPHS[disc.kind];
  if (glyph) group.append(svgElement('path', { class: 'glyph', d: glyph, transform: `scale(${disc.radius / GLYPH_RADIUS})` }));
  const links = disc.links === 1 ? '1 link' : `${disc.links} links`;
  group.append(svgElement('title', {}, `${shownId(disc.id)} (${disc.kind}, ${links})`));
  let badge: SVGGElement | undefined;
  if (selfLinks.length) {
    const width = badgeWidth(selfLinks.length);
    badge = svgElement('g', { class: 'badge' });
    badge.append(
      svgElement('rect', { x: -width / 2, y: -BADGE_HEIGHT / 2, width, height: BADGE_HEIGHT, rx: BADGE_HEIGHT / 2 }),
      svgElement('path', { d: LOOP_ICON, transform: `translate(${-width / 2 + BADGE_HEIGHT / 2},0)` }),
    );
    if (selfLinks.length > 1) badge.append(svgElement('text', { x: width / 2 - 5 }, String(selfLinks.length)));
    badge.append(svgElement('title', {}, badgeTooltip(disc.name, selfLinks)));
    group.append(badge);
  }
  const minor = !(isEntityKind(disc.kind) && disc.links > 2);
  // Cut as a box's name is; the circle's tooltip keeps it whole.
  const name = svgElement('text', { class: `name off${minor ? ' minor' : ''}`, 'data-id': disc.id }, boxText(disc.name));
  return { group, name, badge };
}

/** Discs put into the page between two paints. */
const DISCS_PER_PAINT = 400;

function round(value: number): number {
  return Math.round(value * 100) / 100;
}
