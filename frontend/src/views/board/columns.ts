// The board's columns: one per status of the app, in its order, then one for each status that
// only stories have, in order of first appearance. Statuses are compared without regard to case;
// a story without one goes to "No status".
import { bySortId } from '../../common/storyLevels';
import { isAtLevel, levelLabel, type LevelChoice } from './levels';
import type { Story } from './model';
import { storyMatches } from './search';

export const NO_STATUS = 'No status';

export interface Column {
  /** The status in lower case: how stories and drops find their column. */
  readonly key: string;
  /** The status as the app names it (or as the first story of an unknown one does). */
  readonly name: string;
  /** Not one of the app's statuses: a status that only stories have, or none at all. */
  readonly unknown: boolean;
  readonly stories: readonly Story[];
  /** The sum of the stories' points. */
  readonly points: number;
}

export const statusName = (status: string): string => status.trim() || NO_STATUS;

export const statusKey = (status: string): string => statusName(status).toLowerCase();

export const sameStatus = (a: string, b: string): boolean => statusKey(a) === statusKey(b);

/** The stories the board shows: those at the level that match the search words. */
export function shownStories(stories: readonly Story[], level: LevelChoice, words: readonly string[]): Story[] {
  return stories.filter((story) => isAtLevel(story, level) && storyMatches(story, words));
}

export function buildColumns(stories: readonly Story[], statuses: readonly string[]): Column[] {
  const columns = new Map<string, { name: string; unknown: boolean; stories: Story[] }>();
  for (const status of statuses) {
    const key = statusKey(status);
    if (!columns.has(key)) columns.set(key, { name: statusName(status), unknown: false, stories: [] });
  }
  for (const story of stories) {
    const key = statusKey(story.status);
    let column = columns.get(key);
    if (!column) {
      column = { name: statusName(story.status), unknown: true, stories: [] };
      columns.set(key, column);
    }
    column.stories.push(story);
  }
  return [...columns].map(([key, column]) => {
    const sorted = column.stories.sort(bySortId);
    return { key, ...column, stories: sorted, points: sorted.reduce((sum, story) => sum + (story.storyPoints ?? 0), 0) };
  });
}

/** What the board says when it shows no story at all. */
export function emptyBoardText(search: boolean, level: LevelChoice): string {
  if (search) return 'No stories match the search.';
  if (level === 'all') return 'The app has no stories yet.';
  return `No stories in ${levelLabel(level).toLowerCase()}.`;
}
