// The plans and annotations of the project's .qap folder, read for the views' overlays. The host
// reads only a plan's story, title and the references of its items; the rest goes to the views
// as qap gave it.
import type * as vscode from 'vscode';
import { asModelRef, referenceKey, type ModelRef } from '../../common/references';
import { isErrorRecord, type ErrorRecord } from '../qapRunner';
import { annotations, plans } from '../queries';
import { withProject } from '../runContext';
import type { OverlayShow } from './storedValues';

export interface OverlayLists {
  readonly plans: readonly unknown[];
  readonly annotations: readonly unknown[];
}

export interface OverlayData extends OverlayLists {
  readonly show: OverlayShow;
}

export interface PlanSummary {
  readonly story: string;
  readonly title: string;
  readonly refs: readonly ModelRef[];
}

const listOf = (value: unknown): readonly unknown[] => (Array.isArray(value) ? value : []);

/** Both lists, read at the same time, or the error record of the first failure. */
export async function readOverlays(context: vscode.ExtensionContext, project: vscode.Uri): Promise<OverlayLists | ErrorRecord> {
  const answer = await withProject(context, project, (run) => Promise.all([plans(run), annotations(run)]));
  if (isErrorRecord(answer)) return answer;
  return { plans: listOf(answer[0]), annotations: listOf(answer[1]) };
}

/** What the host reads of a plan; plans without a story are left out. */
export function planSummaries(list: readonly unknown[]): PlanSummary[] {
  return list.flatMap((value) => {
    const plan = (value ?? {}) as { story?: unknown; title?: unknown; items?: unknown };
    if (typeof plan.story !== 'string' || plan.story === '') return [];
    const refs = listOf(plan.items).flatMap((item) => listOf((item as { refs?: unknown } | null)?.refs).flatMap((ref) => asModelRef(ref) ?? []));
    return [{ story: plan.story, title: typeof plan.title === 'string' ? plan.title : '', refs }];
  });
}

/** The plans that name the element: some reference of some item has its key. */
export function plansNaming(list: readonly unknown[], ref: ModelRef): PlanSummary[] {
  const key = referenceKey(ref);
  return planSummaries(list).filter((plan) => plan.refs.some((each) => referenceKey(each) === key));
}
