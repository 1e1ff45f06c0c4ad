// Which plan the plans view shows: the one asked for when it still exists (active or archived,
// letter case aside), else the first active plan still to do, the first active plan, the first
// archived one, or none.

export interface PlanSelection {
  readonly story: string;
  readonly archived: boolean;
}

type Plan = { readonly story?: unknown; readonly complete?: unknown };

const storyOf = (plan: unknown): string | undefined => {
  const story = (plan as Plan | null | undefined)?.story;
  return typeof story === 'string' ? story : undefined;
};

function find(plans: readonly unknown[], story: string): string | undefined {
  const wanted = story.toLowerCase();
  return plans.map(storyOf).find((each) => each !== undefined && each.toLowerCase() === wanted);
}

export function asPlanSelection(story: unknown, archived: unknown): PlanSelection | null {
  return typeof story === 'string' && story !== '' ? { story, archived: archived === true } : null;
}

export function settleSelection(active: readonly unknown[], archived: readonly unknown[], current: PlanSelection | null): PlanSelection | null {
  if (current) {
    const same = find(current.archived ? archived : active, current.story);
    if (same !== undefined) return { story: same, archived: current.archived };
    const moved = find(archived, current.story);
    if (moved !== undefined) return { story: moved, archived: true };
  }
  const open = active.find((plan) => storyOf(plan) !== undefined && (plan as Plan).complete !== true);
  const first = storyOf(open) ?? active.map(storyOf).find((story) => story !== undefined);
  if (first !== undefined) return { story: first, archived: false };
  const old = archived.map(storyOf).find((story) => story !== undefined);
  return old !== undefined ? { story: old, archived: true } : null;
}
