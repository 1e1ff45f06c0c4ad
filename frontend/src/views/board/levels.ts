// The levels the board filters by: the four sprint levels and "all".
import { LEVELS, levelNameOf, type StoryLevelName } from '../../common/storyLevels';
import type { Story } from './model';

export type LevelChoice = StoryLevelName | 'all';

export { LEVELS, levelNameOf, type StoryLevelName };

export const isLevelChoice = (value: unknown): value is LevelChoice => value === 'all' || LEVELS.some((level) => level.name === value);

export const levelLabel = (name: StoryLevelName): string => LEVELS.find((level) => level.name === name)?.label ?? name;

/** Whether the story is shown at that level: at "all" every story is. */
export const isAtLevel = (story: Story, level: LevelChoice): boolean => level === 'all' || levelNameOf(story.storyLevel) === level;

/** The level of a story as its card names it at All. */
export function levelText(story: Story): string {
  const name = levelNameOf(story.storyLevel);
  if (name) return levelLabel(name);
  return story.storyLevel.trim() === '' ? 'No level' : story.storyLevel;
}

/** The number of stories per level, and "all" for all of them. */
export function levelCounts(stories: readonly Story[]): Map<LevelChoice, number> {
  const counts = new Map<LevelChoice, number>([...LEVELS.map((level) => [level.name, 0] as const), ['all', stories.length]]);
  for (const story of stories) {
    const name = levelNameOf(story.storyLevel);
    if (name) counts.set(name, (counts.get(name) ?? 0) + 1);
  }
  return counts;
}
