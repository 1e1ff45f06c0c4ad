// The plans and annotations overlay of the domain model, flow and page views: the two toggles,
// numbered badges on the elements that have notes, their tooltip, a click that opens the plan,
// and the "Plans and annotations" section of the details pane.
//
//   const overlay = new OverlayLayer(post, () => { renewBadges(); renewMenus(); renewDetails(); });
//   overlay.addToggles(find('#toolbar'));
//   on {type:"overlays"}:  overlay.set(message.overlays)
//   drawing a box:         overlay.svgBadges(group, overlay.on(ref), width - 2, 0)
//   a page header:         header.append(overlay.htmlBadges(overlay.on(ref)) ?? '')
//   the details:           details.append(...overlay.section(ref, label))
//
// A toggle only asks the host; the layers change with the host's next `overlays` message.
import { referenceKey, type ModelRef } from '../../common/references';
import { element } from '../shared/dom';
import type { PostMessage } from '../shared/viewApi';
import { badgePlaces, BADGE_RADIUS, type MovedTest } from './badges';
import { firstPlanNote, indexNotes, NO_OVERLAYS, readOverlays, type Note, type Overlays } from './notes';
import { overlaySection } from './section';
import { NoteTooltip } from './tooltip';

const SVG = 'http://www.w3.org/2000/svg';

export class OverlayLayer {
  readonly plansToggle = toggle('Plans', 'Show what the plans in .qap/plans say about these elements');
  readonly annotationsToggle = toggle('Annotations', 'Show the annotations in .qap/annotations');
  private overlays: Overlays = NO_OVERLAYS;
  private index = new Map<string, Note[]>();
  private readonly tooltip = new NoteTooltip();

  /** `changed` runs after every `set`: the view renews its badges, context-menu data and details there. */
  constructor(
    private readonly post: PostMessage,
    private readonly changed: () => void,
  ) {
    this.plansToggle.addEventListener('click', () => this.ask({ ...this.overlays.show, plans: !this.overlays.show.plans }));
    this.annotationsToggle.addEventListener('click', () =>
      this.ask({ ...this.overlays.show, annotations: !this.overlays.show.annotations }),
    );
  }

  /** Puts the toggles, Plans then Annotations, at the start of the container (the view's `#toolbar`). */
  addToggles(container: Element | null): void {
    container?.prepend(this.plansToggle, this.annotationsToggle);
  }

  /** Takes the overlays of an `overlays` message; they replace all notes. */
  set(value: unknown): void {
    this.overlays = readOverlays(value);
    this.index = indexNotes(this.overlays);
    this.tooltip.hide();
    showToggle(this.plansToggle, this.overlays.plans.length > 0, this.overlays.show.plans);
    showToggle(this.annotationsToggle, this.overlays.annotations.length > 0, this.overlays.show.annotations);
    this.changed();
  }

  /** The notes on the element, plans first. */
  on(ref: ModelRef | undefined): readonly Note[] {
    return (ref && this.index.get(referenceKey(ref))) || [];
  }

  /** Removes every badge under the element. */
  clear(root: Element): void {
    this.tooltip.hide();
    for (const badge of root.querySelectorAll('.overlay-badges, .overlay-badge')) badge.remove();
  }

  /** Adds a diagram box's badges into its group, the first centred 8 left of (x, y). */
  svgBadges(group: Element, notes: readonly Note[], x: number, y: number, moved?: MovedTest): void {
    for (const place of badgePlaces(notes, x, y, moved)) {
      const badge = document.createElementNS(SVG, 'g');
      badge.setAttribute('class', `overlay-badge ${place.layer}${place.moved ? ' moved' : ''}`);
      badge.setAttribute('transform', `translate(${place.x},${place.y})`);
      const circle = document.createElementNS(SVG, 'circle');
      circle.setAttribute('r', String(BADGE_RADIUS));
      const label = document.createElementNS(SVG, 'text');
      label.textContent = place.label;
      badge.append(circle, label);
      this.behave(badge, place.notes, moved);
      group.append(badge);
    }
  }

  /** The badges of a page element: a span with a count per layer, plans first; none without notes. */
  htmlBadges(notes: readonly Note[]): HTMLSpanElement | undefined {
    if (!notes.length) return undefined;
    const badges = element('span', 'overlay-badges');
    for (const layer of ['plan', 'annotation'] as const) {
      const mine = notes.filter((note) => note.layer === layer);
      if (!mine.length) continue;
      const badge = element('span', `overlay-badge ${layer}`, String(mine.length));
      this.behave(badge, mine);
      badges.append(badge);
    }
    return badges;
  }

  /** The details pane's notes on the element, and "+ Annotation" for it. */
  section(ref: ModelRef, label: string, moved?: MovedTest): HTMLElement[] {
    return overlaySection(this.on(ref), ref, label, this.post, moved);
  }

  private ask(show: Overlays['show']): void {
    this.post({ type: 'showOverlays', show });
  }

  /** The tooltip, and for plan notes the click that opens the first plan. */
  private behave(badge: Element, notes: readonly Note[], moved?: MovedTest): void {
    badge.addEventListener('pointerenter', (event) => this.tooltip.show(notes, moved, event as MouseEvent));
    badge.addEventListener('pointerleave', () => this.tooltip.hide());
    const plan = firstPlanNote(notes);
    if (!plan) return;
    badge.classList.add('clickable');
    badge.addEventListener('click', (event) => {
      event.stopPropagation();
      this.post({ type: 'openPlan', story: plan.story });
    });
  }
}

function toggle(text: string, title: string): HTMLButtonElement {
  const button = element('button', 'toggle overlay-toggle', text);
  button.type = 'button';
  button.title = title;
  button.hidden = true;
  button.setAttribute('aria-pressed', 'false');
  return button;
}

function showToggle(button: HTMLButtonElement, shown: boolean, pressed: boolean): void {
  button.hidden = !shown;
  button.setAttribute('aria-pressed', String(pressed));
}
