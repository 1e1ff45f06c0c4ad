// The sprint levels of Portal stories (their names, labels and qap flags are shared with the
// board view) with their icons in the Portal tree.
import { LEVELS, levelNameOf, type StoryLevelInfo, type StoryLevelName } from '../../common/storyLevels';

export type { StoryLevelName };

export interface StoryLevel extends StoryLevelInfo {
  readonly icon: string;
}

const ICONS: Readonly<Record<StoryLevelName, string>> = { Active: 'rocket', NextSprint: 'calendar', InRefinement: 'edit', Backlog: 'inbox' };

export const STORY_LEVELS: readonly StoryLevel[] = LEVELS.map((level) => ({ ...level, icon: ICONS[level.name] }));

/** The level whose name equals the story's `storyLevel`, trimmed, in any case; none otherwise. */
export function levelOf(storyLevel: unknown): StoryLevel | undefined {
  const name = levelNameOf(storyLevel);
  return STORY_LEVELS.find((level) => level.name === name);
}
