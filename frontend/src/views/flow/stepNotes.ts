// What the overlay says about the flow on screen: the badges of its boxes (the notes of all the
// steps a box stands for, red "?" where a note was written for a caption the step no longer
// has), and the context-menu data of the boxes and of the flow.
import { NO_MENU, menuContextText } from '../overlay/menuContext';
import type { Note } from '../overlay/notes';
import type { OverlayLayer } from '../overlay/overlayLayer';
import type { FlowBox } from './boxes';
import { stepRef } from './details';
import type { FlowDocument, FlowStep } from './flowDocument';
import { flowRef } from './header';

export class StepNotes {
  private flow: FlowDocument | undefined;
  private steps = new Map<string, FlowStep>();
  /** The steps by lower-cased id: notes name steps without regard to case. */
  private stepsByKey = new Map<string, FlowStep>();

  constructor(private readonly overlay: OverlayLayer) {}

  /** The flow now shown. */
  show(flow: FlowDocument): void {
    this.flow = flow;
    this.steps = new Map(flow.steps.map((step) => [step.id, step]));
    this.stepsByKey = new Map(flow.steps.map((step) => [step.id.toLowerCase(), step]));
  }

  /** A step note written for a caption the step no longer has. */
  readonly moved = (note: Note): boolean => {
    const { ref } = note;
    if (ref.kind !== 'step' || ref.hint === undefined || ref.step === undefined) return false;
    const step = this.stepsByKey.get(ref.step.toLowerCase());
    return step !== undefined && step.summary.trim() !== ref.hint.trim();
  };

  /** The badges of a box, at its top right corner. */
  badges(group: SVGGElement, box: FlowBox): void {
    const flow = this.flow;
    if (!flow) return;
    const notes = box.steps.flatMap((id) => {
      const step = this.steps.get(id);
      return step ? this.overlay.on(stepRef(flow, step)) : [];
    });
    if (notes.length) this.overlay.svgBadges(group, notes, box.width + 4, -4, this.moved);
  }

  /** A box that stands for one step offers the step's entries; other boxes none. */
  boxMenu(box: FlowBox): string {
    const flow = this.flow;
    const step = box.steps.length === 1 && box.kind !== 'technical' ? this.steps.get(box.steps[0]) : undefined;
    if (!flow || !step) return JSON.stringify(NO_MENU);
    const ref = stepRef(flow, step);
    return menuContextText({ section: 'step', ref, name: '', notes: this.overlay.on(ref), calls: step.calls ?? undefined, entity: step.entities[0] });
  }

  /** The drawing's own entries: the flow. */
  flowMenu(): string | undefined {
    const flow = this.flow;
    if (!flow) return undefined;
    const ref = flowRef(flow);
    return menuContextText({ section: 'flow', ref, name: flow.qualifiedName, notes: this.overlay.on(ref) });
  }
}
