// The graph's circles, their self-link badges and their names, drawn by hand and keyed by id.
// Positions change on every tick, so each write is skipped when the value is the one already set.
import type { Layer } from '../../shared/diagramFrame';
import { shownId } from '../flowTable';
import type { NodeKind } from '../graph';
import type { Link } from '../links';
import { delegateNodeEvents, svgElement, type NodeEvents } from '../svg';
import { isEntityKind } from './discs';
import { GLYPHS, GLYPH_RADIUS, LOOP_ICON, discShape } from './discShapes';
import type { NamePlace } from './names';
import { BADGE_HEIGHT, badgeTooltip, badgeWidth } from './selfBadge';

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
  transform: string;
  nameState: string;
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

  /** Replaces the drawn circles with these (kept where the disc is unchanged). */
  draw(discs: readonly Disc[], selfLinks: ReadonlyMap<string, readonly Link[]>): void {
    const wanted = new Set(discs.map((disc) => disc.id));
    for (const [id, drawn] of this.drawn) {
      if (wanted.has(id)) continue;
      drawn.group.remove();
      drawn.name.remove();
      this.drawn.delete(id);
    }
    const root = this.layer.node()!;
    const names = this.namesLayer.node()!;
    for (const disc of discs) {
      const old = this.drawn.get(disc.id);
      const selfs = selfLinks.get(disc.id) ?? [];
      const key = `${disc.kind}\n${disc.stub}\n${disc.radius}\n${disc.links}\n${selfs.map((link) => link.id).join(' ')}`;
      if (old && old.group.getAttribute('data-key') === key) {
        (old.group as SVGGElement & { __data__?: Disc }).__data__ = disc;
        continue;
      }
      const made = buildDisc(disc, selfs);
      made.group.setAttribute('data-key', key);
      (made.group as SVGGElement & { __data__?: Disc }).__data__ = disc;
      if (old) {
        old.group.replaceWith(made.group);
        old.name.replaceWith(made.name);
      }
      root.append(made.group);
      names.append(made.name);
      this.drawn.set(disc.id, { ...made, transform: '', nameState: '' });
    }
  }

  /** Puts a circle at its centre, scaled (the opening animation grows them out of nothing). */
  place(id: string, x: number, y: number, scale = 1): void {
    const drawn = this.drawn.get(id);
    if (!drawn) return;
    const transform = scale === 1 ? `translate(${round(x)},${round(y)})` : `translate(${round(x)},${round(y)}) scale(${round(scale)})`;
    if (transform === drawn.transform) return;
    drawn.transform = transform;
    drawn.group.setAttribute('transform', transform);
  }

  /** The badge at its place beside the circle, at screen size, or hidden. */
  placeBadge(id: string, offset: { x: number; y: number } | undefined, scale: number): void {
    const badge = this.drawn.get(id)?.badge;
    if (!badge) return;
    if (!offset) {
      badge.setAttribute('display', 'none');
      return;
    }
    badge.removeAttribute('display');
    badge.setAttribute('transform', `translate(${round(offset.x)},${round(offset.y)}) scale(${1 / scale})`);
  }

  /** Shows the name at its place, or hides it. */
  placeName(id: string, place: NamePlace | undefined): void {
    const drawn = this.drawn.get(id);
    if (!drawn) return;
    const state = place ? `${round(place.x)} ${round(place.y)} ${round(place.size)}` : 'off';
    if (state === drawn.nameState) return;
    const wasOff = drawn.nameState === 'off' || drawn.nameState === '';
    drawn.nameState = state;
    const name = drawn.name;
    if (!place) {
      name.classList.add('off');
      return;
    }
    if (wasOff) name.classList.remove('off');
    name.setAttribute('x', String(round(place.x)));
    name.setAttribute('y', String(round(place.y)));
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
  const name = svgElement('text', { class: `name off${minor ? ' minor' : ''}`, 'data-id': disc.id }, disc.name);
  return { group, name, badge };
}

function round(value: number): number {
  return Math.round(value * 100) / 100;
}
