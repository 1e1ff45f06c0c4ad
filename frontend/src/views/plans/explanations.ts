// What the plans view says about a plan's progress and about each checked reference. Pure.
import type { ActivePlan, CheckedRef } from './plansData';

/** Why a reference did not simply resolve, or "". */
export function explanation(ref: CheckedRef): string {
  const parts: string[] = [];
  if (ref.status === 'stale' && ref.movedTo !== '') parts.push(`The step is ${ref.movedTo} now.`);
  else if (ref.status === 'stale' && ref.summary !== '') parts.push(`This step is “${ref.summary}” now.`);
  if (ref.status === 'missing' && ref.candidates.length === 0) parts.push('Not in the model yet.');
  if (ref.candidates.length > 0) parts.push(`Did you mean ${ref.candidates.join(', ')}?`);
  return parts.join(' ');
}

/** The label of a reference's status. */
export function statusLabel(ref: CheckedRef): string {
  return ref.status === 'resolved' ? 'ok' : ref.status;
}

/** The done share in whole percent; a plan without items counts as done. */
export function donePercent(plan: ActivePlan): number {
  const share = plan.itemsTotal > 0 ? plan.itemsDone / plan.itemsTotal : 1;
  return Math.round(Math.min(1, Math.max(0, share)) * 100);
}

/** "✓ 4/4" for a complete plan, else "2/4". */
export function countText(plan: ActivePlan): string {
  const figures = `${plan.itemsDone}/${plan.itemsTotal}`;
  return plan.complete ? `✓ ${figures}` : figures;
}

export function summaryText(plan: ActivePlan): string {
  return plan.complete
    ? `Complete: all ${plan.itemsTotal} items are done. The plan can be archived.`
    : `${plan.itemsDone} of ${plan.itemsTotal} items done.`;
}
