// The plans as the panel sends them, read defensively: qap reads them from Markdown files that
// people and assistants write. Active plans come checked against the model; archived ones carry
// their references as written.
import { asModelRef, type ModelRef } from '../../common/references';
import type { Annotation } from '../overlay/notes';

export interface CheckedRef {
  /** "resolved", "missing", "ambiguous" or "stale" (see `isKnownStatus`), as qap answers it. */
  readonly status: string;
  /** The reference as the plan writes it. */
  readonly text: string;
  readonly ref: ModelRef | undefined;
  readonly movedTo: string;
  readonly summary: string;
  readonly candidates: readonly string[];
  readonly annotations: readonly Annotation[];
}

export interface CheckedItem {
  readonly section: string;
  readonly done: boolean;
  readonly text: string;
  readonly line: number;
  readonly refs: readonly CheckedRef[];
}

export interface PlanHead {
  readonly story: string;
  readonly title: string;
  readonly file: string;
  readonly relatedStories: readonly string[];
}

export interface ActivePlan extends PlanHead {
  readonly complete: boolean;
  readonly itemsDone: number;
  readonly itemsTotal: number;
  readonly items: readonly CheckedItem[];
}

export interface ArchivedItem {
  readonly section: string;
  readonly text: string;
  readonly refs: readonly ModelRef[];
}

export interface ArchivedPlan extends PlanHead {
  readonly items: readonly ArchivedItem[];
}

export interface PlanSelection {
  readonly story: string;
  readonly archived: boolean;
}

export interface PlansData {
  readonly plans: readonly ActivePlan[];
  readonly archived: readonly ArchivedPlan[];
  readonly selected: PlanSelection | null;
}

type Fields = Record<string, unknown>;

const STATUSES: ReadonlySet<string> = new Set(['resolved', 'missing', 'ambiguous', 'stale']);

/** Whether the view knows the status, and so may make a class of it. */
export const isKnownStatus = (status: string): boolean => STATUSES.has(status);

const record = (value: unknown): Fields => (value && typeof value === 'object' && !Array.isArray(value) ? (value as Fields) : {});
const list = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);
const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const texts = (value: unknown): string[] => list(value).filter((each): each is string => typeof each === 'string' && each !== '');
const count = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) && value >= 0 ? value : 0);

function head(plan: Fields): PlanHead | undefined {
  const story = text(plan.story);
  if (story === '') return undefined;
  return { story, title: text(plan.title), file: text(plan.file), relatedStories: texts(plan.relatedStories) };
}

function annotation(value: unknown, target: ModelRef | undefined): Annotation {
  const fields = record(value);
  const optional = (name: 'tag' | 'story' | 'author' | 'created') => (text(fields[name]) !== '' ? { [name]: text(fields[name]) } : {});
  return { target: target ?? { kind: '', name: '' }, text: text(fields.text), ...optional('tag'), ...optional('story'), ...optional('author'), ...optional('created') };
}

function checkedRef(value: unknown): CheckedRef {
  const fields = record(value);
  const ref = asModelRef(fields.ref);
  return {
    status: text(fields.status),
    text: text(fields.text),
    ref,
    movedTo: text(fields.movedTo),
    summary: text(fields.summary),
    candidates: texts(fields.candidates),
    annotations: list(fields.annotations).map((each) => annotation(each, ref)),
  };
}

function activePlan(value: unknown): ActivePlan[] {
  const plan = record(value);
  const top = head(plan);
  if (!top) return [];
  const items = list(plan.items).map((entry) => {
    const item = record(entry);
    return { section: text(item.section), done: item.done === true, text: text(item.text), line: count(item.line), refs: list(item.refs).map(checkedRef) };
  });
  return [{ ...top, complete: plan.complete === true, itemsDone: count(plan.itemsDone), itemsTotal: count(plan.itemsTotal), items }];
}

function archivedPlan(value: unknown): ArchivedPlan[] {
  const plan = record(value);
  const top = head(plan);
  if (!top) return [];
  const items = list(plan.items).map((entry) => {
    const item = record(entry);
    return { section: text(item.section), text: text(item.text), refs: list(item.refs).flatMap((ref) => asModelRef(ref) ?? []) };
  });
  return [{ ...top, items }];
}

export function readPlans(message: Readonly<Record<string, unknown>>): PlansData {
  const selected = record(message.selected);
  const story = text(selected.story);
  return {
    plans: list(message.plans).flatMap(activePlan),
    archived: list(message.archived).flatMap(archivedPlan),
    selected: story !== '' ? { story, archived: selected.archived === true } : null,
  };
}

/** The selected plan, found by its story without regard to case, in its list. */
export function selectedPlan(data: PlansData): { active?: ActivePlan; archived?: ArchivedPlan } {
  const selection = data.selected;
  if (!selection) return {};
  const same = (plan: PlanHead) => plan.story.toLowerCase() === selection.story.toLowerCase();
  return selection.archived ? { archived: data.archived.find(same) } : { active: data.plans.find(same) };
}
