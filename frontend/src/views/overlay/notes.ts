// What the plans and annotations of the `.qap` folder say about the model's elements: the
// overlay data as the host sends it, read defensively (it comes from files that people and
// assistants write), the notes on each element by match key, and the notes' texts.
import { asModelRef, referenceKey, type ModelRef } from '../../common/references';
import { asRecord, list, text } from '../shared/values';

export interface PlanItem {
  readonly text: string;
  readonly line: number;
  readonly refs: readonly ModelRef[];
}

export interface Plan {
  readonly story: string;
  readonly title: string;
  readonly items: readonly PlanItem[];
}

export interface Annotation {
  readonly target: ModelRef;
  readonly text: string;
  readonly tag?: string;
  readonly story?: string;
  readonly author?: string;
  readonly created?: string;
}

export interface ShownLayers {
  readonly plans: boolean;
  readonly annotations: boolean;
}

export interface Overlays {
  readonly plans: readonly Plan[];
  readonly annotations: readonly Annotation[];
  readonly show: ShownLayers;
}

export interface PlanNote {
  readonly layer: 'plan';
  readonly ref: ModelRef;
  readonly story: string;
  readonly title: string;
  readonly text: string;
  readonly line: number;
}

export interface AnnotationNote {
  readonly layer: 'annotation';
  readonly ref: ModelRef;
  readonly annotation: Annotation;
}

export type Note = PlanNote | AnnotationNote;
export type Layer = Note['layer'];

export const NO_OVERLAYS: Overlays = { plans: [], annotations: [], show: { plans: true, annotations: true } };

/** The overlays of an `overlays` message; entries without what they need to be placed are left out. */
export function readOverlays(value: unknown): Overlays {
  const record = asRecord(value);
  const show = asRecord(record.show);
  return {
    plans: list(record.plans).flatMap(readPlan),
    annotations: list(record.annotations).flatMap(readAnnotation),
    show: { plans: show.plans !== false, annotations: show.annotations !== false },
  };
}

function readPlan(value: unknown): Plan[] {
  const plan = asRecord(value);
  if (typeof plan.story !== 'string' || plan.story === '') return [];
  const items = list(plan.items).map((entry) => {
    const item = asRecord(entry);
    const refs = list(item.refs).flatMap((ref) => asModelRef(ref) ?? []);
    return { text: text(item.text), line: typeof item.line === 'number' ? item.line : 0, refs };
  });
  return [{ story: plan.story, title: text(plan.title), items }];
}

function readAnnotation(value: unknown): Annotation[] {
  const annotation = asRecord(value);
  const target = asModelRef(annotation.target);
  if (!target) return [];
  const optional = (name: 'tag' | 'story' | 'author' | 'created') => {
    const field = annotation[name];
    return typeof field === 'string' && field !== '' ? { [name]: field } : {};
  };
  return [{ target, text: text(annotation.text), ...optional('tag'), ...optional('story'), ...optional('author'), ...optional('created') }];
}

/** The notes of the shown layers by match key: plans first, in plan and item order, then annotations. */
export function indexNotes(overlays: Overlays): Map<string, Note[]> {
  const index = new Map<string, Note[]>();
  const add = (note: Note) => {
    const key = referenceKey(note.ref);
    const notes = index.get(key);
    if (notes) notes.push(note);
    else index.set(key, [note]);
  };
  if (overlays.show.plans) {
    for (const plan of overlays.plans) {
      for (const item of plan.items) {
        for (const ref of item.refs) add({ layer: 'plan', ref, story: plan.story, title: plan.title, text: item.text, line: item.line });
      }
    }
  }
  if (overlays.show.annotations) {
    for (const annotation of overlays.annotations) add({ layer: 'annotation', ref: annotation.target, annotation });
  }
  return index;
}

/** "Plan SD-12: Add a status", or the annotation's text with its tag, story, author and date. */
export function noteText(note: Note): string {
  return note.layer === 'plan' ? `Plan ${note.story}: ${planText(note)}` : annotationText(note.annotation);
}

/** What a plan item says, or the plan's title when the item says nothing. */
export function planText(note: PlanNote): string {
  return note.text || note.title;
}

/** "FIXME Check the rounding (SD-12) — Ann, 2024-05-01". */
export function annotationText(annotation: Annotation): string {
  const tag = annotation.tag ? `${annotation.tag} ` : '';
  const story = annotation.story ? ` (${annotation.story})` : '';
  const by = [annotation.author, annotation.created?.slice(0, 10)].filter((part) => part).join(', ');
  return `${tag}${annotation.text}${story}${by ? ` — ${by}` : ''}`;
}

/** The first plan note among the notes: what a click opens. */
export function firstPlanNote(notes: readonly Note[]): PlanNote | undefined {
  return notes.find((note): note is PlanNote => note.layer === 'plan');
}
