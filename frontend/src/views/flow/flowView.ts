// The flow view's state and what the user and the panel can do to it: select, unfold and fold,
// switch the mode and the layout, open other flows and come back. Every change that alters the
// drawing lays the flow out again; the picture stays where the user was looking when it can.
import type { ZoomTransform } from 'd3-zoom';
import type { DiagramFrame } from '../shared/diagramFrame';
import { find } from '../shared/dom';
import { NavigationHistory, showBackButton } from '../shared/history';
import type { Box, Placement, Size } from '../shared/zoomMath';
import { setStatus, showError } from '../shared/status';
import type { PostMessage } from '../shared/viewApi';
import type { OverlayLayer } from '../overlay/overlayLayer';
import type { Drawing, FlowBox } from './boxes';
import { renderDetails } from './details';
import { FlowDrawer } from './draw';
import { hasStoredLayout, type FlowDocument, type FlowStep } from './flowDocument';
import type { Mode } from './graph';
import { renderButtons, renderHeader, type LayoutChoice } from './header';
import type { FlowLayouts } from './layout';
import { StepNotes } from './stepNotes';

/** What the history keeps of a flow the user left. */
export interface LeftFlow {
  readonly selected: string | undefined;
  readonly transform: Placement;
}

/** After a layout: keep the picture, fit the flow, put back a position, or hold a box still. */
export type Settle =
  | { readonly kind: 'keep' }
  | { readonly kind: 'fit' }
  | { readonly kind: 'restore'; readonly transform: Placement }
  | { readonly kind: 'steady'; readonly anchor: string | undefined };

const LAYING_OUT = 'Laying out the flow…';
/** A layout that takes longer than this says so in the status line. */
const NOTE_AFTER_MS = 150;

export interface FlowViewParts {
  readonly frame: DiagramFrame;
  readonly layouts: FlowLayouts;
  readonly overlay: OverlayLayer;
  readonly post: PostMessage;
}

export class FlowView {
  flow: FlowDocument | undefined;
  mode: Mode = 'logic';
  layout: LayoutChoice = 'auto';
  selected: string | undefined;
  readonly unfolded = new Set<string>();
  drawing: Drawing | undefined;
  readonly history = new NavigationHistory<string, LeftFlow>((a, b) => a.toLowerCase() === b.toLowerCase());
  private readonly drawer: FlowDrawer;
  private steps = new Map<string, FlowStep>();
  /** The layout the user's last change started. */
  private pendingLayout: Promise<void> = Promise.resolve();
  private readonly notes: StepNotes;
  private boxOfStep = new Map<string, FlowBox>();

  constructor(private readonly parts: FlowViewParts) {
    this.notes = new StepNotes(parts.overlay);
    this.drawer = new FlowDrawer(parts.frame, {
      click: (box) => this.clickBox(box),
      doubleClick: (box) => {
        if (box.calls) this.open(box.calls);
      },
      open: (box) => {
        if (box.calls) this.open(box.calls);
      },
      summary: (id) => this.steps.get(id)?.summary ?? id,
      badges: (group, box) => this.notes.badges(group, box),
      menu: (box) => this.notes.boxMenu(box),
    });
  }

  /** The layout in effect: Studio Pro only for a flow that has one stored. */
  get effectiveLayout(): LayoutChoice {
    return this.layout === 'studio-pro' && this.flow !== undefined && hasStoredLayout(this.flow) ? 'studio-pro' : 'auto';
  }

  // ---- the panel's messages ---------------------------------------------------------------------

  /** A flow document arrived; `settle` says what becomes of the picture. */
  async showFlow(flow: FlowDocument): Promise<void> {
    performance.mark('flow-arrived');
    const arrival = this.history.arrive(this.flow?.qualifiedName, flow.qualifiedName);
    let settle: Settle;
    if (arrival.kind === 'refresh') {
      settle = { kind: 'keep' };
    } else if (arrival.kind === 'return') {
      this.selected = arrival.state.selected;
      this.unfolded.clear();
      settle = { kind: 'restore', transform: arrival.state.transform };
    } else {
      this.selected = undefined;
      this.unfolded.clear();
      settle = { kind: 'fit' };
    }
    this.flow = flow;
    this.steps = new Map(flow.steps.map((step) => [step.id, step]));
    this.notes.show(flow);
    if (this.selected !== undefined && !this.steps.has(this.selected)) this.selected = undefined;
    for (const id of [...this.unfolded]) if (!this.steps.has(id)) this.unfolded.delete(id);
    // The layout runs in its worker while the header and the details are written.
    const laidOut = this.relayout(settle);
    renderHeader(flow, this.parts.overlay);
    this.renewButtons();
    showBackButton(find('#back'), this.history, (name) => name);
    this.renewDetails(arrival.kind !== 'refresh');
    this.renewFlowMenu();
    await laidOut;
    // From the document to its drawing, which the benchmarks set beside the layout's own time.
    performance.measure('flow open', 'flow-arrived');
  }

  /** The host could not read what was asked for: the last flow stays, the history is repaired. */
  failed(): void {
    this.history.fail(this.flow?.qualifiedName);
    showBackButton(find('#back'), this.history, (name) => name);
  }

  /** The overlays changed: badges, menus, header and details follow. */
  overlaysChanged(): void {
    if (!this.flow) return;
    this.drawer.renewOverlay();
    renderHeader(this.flow, this.parts.overlay);
    this.renewFlowMenu();
    this.renewDetails();
  }

  // ---- the user's actions -----------------------------------------------------------------------

  select(stepId: string | undefined): void {
    this.selected = stepId;
    this.drawer.highlight(this.selectedBox()?.id);
    this.renewDetails(true);
  }

  setMode(mode: Mode): void {
    if (mode === this.mode || this.effectiveLayout === 'studio-pro') return;
    this.mode = mode;
    this.parts.post({ type: 'mode', mode });
    this.renewButtons();
    void this.relayoutReporting({ kind: 'steady', anchor: this.selected });
  }

  toggleMode(): void {
    this.setMode(this.mode === 'logic' ? 'details' : 'logic');
  }

  setLayout(layout: LayoutChoice): void {
    if (!this.flow || layout === this.layout) return;
    if (layout === 'studio-pro' && !hasStoredLayout(this.flow)) return;
    const before = this.effectiveLayout;
    this.layout = layout;
    this.renewButtons();
    if (this.effectiveLayout !== before) void this.relayoutReporting({ kind: 'fit' });
  }

  toggleLayout(): void {
    if (!this.flow || !hasStoredLayout(this.flow)) return;
    this.setLayout(this.effectiveLayout === 'auto' ? 'studio-pro' : 'auto');
  }

  fold(): void {
    if (!this.unfolded.size) return;
    this.unfolded.clear();
    this.renewButtons();
    void this.relayoutReporting({ kind: 'steady', anchor: this.selected });
  }

  fit(): void {
    if (this.drawing) this.parts.frame.fit(this.drawing.boxes, { top: barBottom() + 20 });
  }

  /** Opens another flow in this panel, remembering where the user was in this one. */
  open(name: string): void {
    this.history.forward(this.flow?.qualifiedName, name, () => ({ selected: this.selected, transform: placement(this.parts.frame.transform) }));
    this.parts.post({ type: 'open', name });
  }

  back(): void {
    const entry = this.history.back();
    if (entry) this.parts.post({ type: 'open', name: entry.document });
  }

  private clickBox(box: FlowBox): void {
    if (box.kind === 'technical') {
      for (const id of box.steps) this.unfolded.add(id);
      this.renewButtons();
      void this.relayoutReporting({ kind: 'steady', anchor: box.steps[0] });
    } else if (box.kind !== 'note' && box.kind !== 'parameter') {
      this.select(box.steps[0]);
    }
  }

  // ---- layout and drawing -----------------------------------------------------------------------

  /** Settles once the layout of the user's last change is drawn. */
  idle(): Promise<void> {
    return this.pendingLayout;
  }

  /** Lays the flow out again for a user's change; a failure shows in the status line. */
  private relayoutReporting(settle: Settle): Promise<void> {
    this.pendingLayout = this.relayout(settle).catch((error: unknown) => showError(String(error)));
    return this.pendingLayout;
  }

  private async relayout(settle: Settle): Promise<void> {
    const flow = this.flow;
    if (!flow) return;
    const anchorBefore = settle.kind === 'steady' && settle.anchor !== undefined ? this.boxOfStep.get(settle.anchor) : undefined;
    const note = setTimeout(() => setStatus(LAYING_OUT), NOTE_AFTER_MS);
    let drawing: Drawing | undefined;
    try {
      drawing = await this.parts.layouts.layout({
        flow,
        mode: this.mode,
        studio: this.effectiveLayout === 'studio-pro',
        unfolded: this.unfolded,
      });
    } finally {
      clearTimeout(note);
      if (find('#status')?.textContent === LAYING_OUT) setStatus('');
    }
    if (!drawing || flow !== this.flow) return;
    // Read before the view moves and the new boxes go in: a size read after either lays out
    // everything that changed, and a new zoom restyles every box.
    const top = barBottom() + 20;
    const size = this.parts.frame.size();
    this.drawing = drawing;
    this.boxOfStep = new Map();
    for (const box of drawing.boxes) for (const id of box.steps) this.boxOfStep.set(id, box);
    this.settle(settle, drawing, anchorBefore, top);
    // What is in view is drawn now; the rest follows a slice per frame.
    this.drawer.draw(drawing, this.view(size)).catch((error: unknown) => showError(String(error)));
    this.drawer.highlight(this.selectedBox()?.id);
  }

  /** Places the view for the new drawing, before it is drawn, so that what is in view is drawn first. */
  private settle(settle: Settle, drawing: Drawing, anchorBefore: FlowBox | undefined, top: number): void {
    const frame = this.parts.frame;
    const fit = () => frame.fit(drawing.boxes, { top, minScale: 0.8 });
    if (settle.kind === 'fit') {
      fit();
    } else if (settle.kind === 'restore') {
      frame.transform = settle.transform;
    } else if (settle.kind === 'steady') {
      const after = settle.anchor !== undefined ? this.boxOfStep.get(settle.anchor) : undefined;
      if (anchorBefore && after) {
        const { x, y, k } = frame.transform;
        frame.transform = { x: x - k * (after.x - anchorBefore.x), y: y - k * (after.y - anchorBefore.y), k };
      } else {
        fit();
      }
    }
  }

  /** The part of the drawing in view, in diagram units. */
  private view({ width, height }: Size): Box | undefined {
    if (!(width > 0 && height > 0)) return undefined;
    const { x, y, k } = this.parts.frame.transform;
    return { x: -x / k, y: -y / k, width: width / k, height: height / k };
  }

  private selectedBox(): FlowBox | undefined {
    return this.selected === undefined ? undefined : this.boxOfStep.get(this.selected);
  }

  // ---- what the other parts show ----------------------------------------------------------------

  private renewButtons(): void {
    renderButtons({
      mode: this.mode,
      layout: this.effectiveLayout,
      hasStoredLayout: this.flow !== undefined && hasStoredLayout(this.flow),
      somethingUnfolded: this.unfolded.size > 0,
    });
  }

  renewDetails(fromTop = false): void {
    const pane = find('#details');
    if (!pane) return;
    const step = this.selected === undefined ? undefined : this.steps.get(this.selected);
    renderDetails(pane, this.flow, step, {
      overlay: this.parts.overlay,
      moved: this.notes.moved,
      actions: {
        clearSelection: () => this.select(undefined),
        openFlow: (name) => this.open(name),
        openEntity: (id) => this.parts.post({ type: 'entity', id }),
      },
    }, fromTop);
  }

  private renewFlowMenu(): void {
    const menu = this.notes.flowMenu();
    if (menu) this.parts.frame.svg.setAttribute('data-vscode-context', menu);
  }
}

/** The bottom of the bar over the drawing, the room a fit keeps free at the top. */
function barBottom(): number {
  const bar = find('#bar');
  return bar ? bar.offsetTop + bar.offsetHeight : 46 - 20;
}

function placement(transform: ZoomTransform): Placement {
  return { x: transform.x, y: transform.y, k: transform.k };
}
