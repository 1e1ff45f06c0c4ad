// The sprint levels of Portal stories, in their order, with their labels and the flags that qap
// takes for them. Pure, so that the Portal tree, the board panel and the board view agree on
// which level a story is at.

export type StoryLevelName = 'Active' | 'NextSprint' | 'InRefinement' | 'Backlog';

export interface StoryLevelInfo {
  readonly name: StoryLevelName;
  readonly label: string;
  readonly flag: string;
}

export const LEVELS: readonly StoryLevelInfo[] = [
  { name: 'Active', label: 'Active sprint', flag: 'active' },
  { name: 'NextSprint', label: 'Next sprint', flag: 'next-sprint' },
  { name: 'InRefinement', label: 'In refinement', flag: 'in-refinement' },
  { name: 'Backlog', label: 'Backlog', flag: 'backlog' },
];

/** The name of the level that equals the story's `storyLevel`, trimmed, in any case; none otherwise. */
export function levelNameOf(storyLevel: unknown): StoryLevelName | undefined {
  if (typeof storyLevel !== 'string') return undefined;
  const wanted = storyLevel.trim().toLowerCase();
  return LEVELS.find((level) => level.name.toLowerCase() === wanted)?.name;
}

/** Orders stories by `sortId`, a missing one counting as 0; equal ones keep their order. */
export function bySortId(a: { readonly sortId?: unknown }, b: { readonly sortId?: unknown }): number {
  const of = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);
  return of(a.sortId) - of(b.sortId);
}
