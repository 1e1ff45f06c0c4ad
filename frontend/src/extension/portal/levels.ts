// The sprint levels of Portal stories, in their order, with their labels, the flags that qap
// takes for them and their icons in the Portal tree.

export type StoryLevelName = 'Active' | 'NextSprint' | 'InRefinement' | 'Backlog';

export interface StoryLevel {
  readonly name: StoryLevelName;
  readonly label: string;
  readonly flag: string;
  readonly icon: string;
}

export const STORY_LEVELS: readonly StoryLevel[] = [
  { name: 'Active', label: 'Active sprint', flag: 'active', icon: 'rocket' },
  { name: 'NextSprint', label: 'Next sprint', flag: 'next-sprint', icon: 'calendar' },
  { name: 'InRefinement', label: 'In refinement', flag: 'in-refinement', icon: 'edit' },
  { name: 'Backlog', label: 'Backlog', flag: 'backlog', icon: 'inbox' },
];

/** The level whose name equals the story's `storyLevel`, trimmed, in any case; none otherwise. */
export function levelOf(storyLevel: unknown): StoryLevel | undefined {
  if (typeof storyLevel !== 'string') return undefined;
  const wanted = storyLevel.trim().toLowerCase();
  return STORY_LEVELS.find((level) => level.name.toLowerCase() === wanted);
}
