// The bar above the drawing: the flow's name and where it lives, with its overlay badges, and the
// states of the toolbar's buttons.
import { find } from '../shared/dom';
import type { OverlayLayer } from '../overlay/overlayLayer';
import type { FlowDocument } from './flowDocument';
import type { Mode } from './graph';

export type LayoutChoice = 'auto' | 'studio-pro';

/** "Sales · Orders/Logic · microflow · excluded", the empty parts left out. */
export function placeText(flow: FlowDocument): string {
  return [flow.module, flow.folder, flow.kind, flow.excluded ? 'excluded' : ''].filter((part) => part !== '').join(' · ');
}

export function flowRef(flow: FlowDocument) {
  return { kind: 'microflow', name: flow.qualifiedName } as const;
}

export function renderHeader(flow: FlowDocument, overlay: OverlayLayer): void {
  const name = find('#name');
  const place = find('#place');
  if (name) name.textContent = flow.name;
  if (place) place.textContent = placeText(flow);
  const names = find('#names');
  if (!names) return;
  overlay.clear(names);
  const badges = overlay.htmlBadges(overlay.on(flowRef(flow)));
  if (badges) names.append(badges);
}

export interface ButtonStates {
  readonly mode: Mode;
  /** The layout in effect: Studio Pro only where the flow has a stored layout. */
  readonly layout: LayoutChoice;
  readonly hasStoredLayout: boolean;
  readonly somethingUnfolded: boolean;
}

export function renderButtons(states: ButtonStates): void {
  const studio = states.layout === 'studio-pro';
  press('#logic', states.mode === 'logic');
  press('#details-mode', states.mode === 'details');
  press('#auto-layout', !studio);
  press('#studio-layout', studio);
  const modes = find('#modes');
  if (modes) modes.hidden = studio;
  const studioButton = find<HTMLButtonElement>('#studio-layout');
  if (studioButton) {
    studioButton.disabled = !states.hasStoredLayout;
    studioButton.title = states.hasStoredLayout
      ? 'Show the flow as Studio Pro does: its positions and shapes (L)'
      : 'This flow has no stored layout';
  }
  const fold = find('#fold');
  if (fold) fold.hidden = !(states.mode === 'logic' && !studio && states.somethingUnfolded);
}

function press(selector: string, pressed: boolean): void {
  find(selector)?.setAttribute('aria-pressed', String(pressed));
}
