// What a save sends: only the fields that changed, each checked the way the Portal takes it;
// and how a change looks on a story before the Portal has answered.
import { levelNameOf, type LevelChoice, type StoryLevelName } from './levels';
import type { Epic, Story, StoryDetail } from './model';
import { sameStatus } from './columns';

export type StoryType = 'Feature' | 'Bug';

/** The keys a story change sends; a drop sends only `level` or only `status`. */
export interface StoryChange {
  title?: string;
  status?: string;
  level?: StoryLevelName;
  type?: StoryType;
  points?: number;
  description?: string;
  /** Titles of new tasks. */
  tasks?: string[];
}

/** The story form's fields as typed; a choice that is empty stands for "as it is". */
export interface StoryFields {
  readonly title: string;
  readonly status: string;
  readonly level: string;
  readonly type: string;
  readonly points: string;
  readonly description: string;
}

export const isStoryType = (value: unknown): value is StoryType => value === 'Feature' || value === 'Bug';

/** A whole number of 0 or more, as typed in a points box; none for anything else, the empty box included. */
export function pointsOf(typed: string): number | undefined {
  const trimmed = typed.trim();
  if (!/^\d+$/.test(trimmed)) return undefined;
  const points = Number(trimmed);
  return Number.isSafeInteger(points) ? points : undefined;
}

export function collectStoryChange(story: Story, fields: StoryFields): StoryChange {
  const change: StoryChange = {};
  const title = fields.title.trim();
  if (title !== '' && title !== story.title.trim()) change.title = title;
  if (fields.status !== '' && !sameStatus(fields.status, story.status)) change.status = fields.status;
  const level = levelNameOf(fields.level);
  if (level && level !== levelNameOf(story.storyLevel)) change.level = level;
  if (isStoryType(fields.type) && fields.type !== story.storyType) change.type = fields.type;
  const points = pointsOf(fields.points);
  if (points !== undefined && points !== story.storyPoints) change.points = points;
  if (fields.description !== (story.descriptionPlain ?? '')) change.description = fields.description;
  return change;
}

export const isEmptyChange = (change: object): boolean => Object.keys(change).length === 0;

/** The story as it will be once the Portal has taken the change. */
export function applyStoryChange(story: Story, change: StoryChange): Story {
  const next: { -readonly [K in keyof Story]: Story[K] } = { ...story };
  if (change.title !== undefined) next.title = change.title;
  if (change.status !== undefined) next.status = change.status;
  if (change.level !== undefined) next.storyLevel = change.level;
  if (change.type !== undefined) next.storyType = change.type;
  if (change.points !== undefined) next.storyPoints = change.points;
  if (change.description !== undefined) next.descriptionPlain = change.description;
  if (change.tasks?.length) next.numberOfTasks = (story.numberOfTasks ?? 0) + change.tasks.length;
  return next;
}

/** The detail with the change: its story changed, new tasks listed as not yet confirmed. */
export function applyToDetail(detail: StoryDetail, change: StoryChange): StoryDetail {
  const added = (change.tasks ?? []).map((title) => ({ title, isDone: false, pending: true }));
  return { story: applyStoryChange(detail.story, change), tasks: [...detail.tasks, ...added] };
}

/** What a drop on a column or a level changes; nothing when the story is already there. */
export function dropChange(story: Story, target: { readonly status: string } | { readonly level: StoryLevelName }): StoryChange | undefined {
  if ('status' in target) return sameStatus(story.status, target.status) ? undefined : { status: target.status };
  return levelNameOf(story.storyLevel) === target.level ? undefined : { level: target.level };
}

export interface EpicChange {
  name?: string;
  objective?: string;
}

export function collectEpicChange(epic: Epic, fields: { readonly name: string; readonly objective: string }): EpicChange {
  const change: EpicChange = {};
  const name = fields.name.trim();
  if (name !== '' && name !== epic.name.trim()) change.name = name;
  if (fields.objective !== epic.objective) change.objective = fields.objective;
  return change;
}

export interface NewStory {
  readonly title: string;
  readonly type: StoryType;
  readonly level: StoryLevelName;
  readonly points?: number;
  readonly description?: string;
}

/** The new-story form as the "createStory" request; none without a title. */
export function newStoryRequest(fields: Omit<StoryFields, 'status'>): NewStory | undefined {
  const title = fields.title.trim();
  if (title === '') return undefined;
  const points = pointsOf(fields.points);
  return {
    title,
    type: isStoryType(fields.type) ? fields.type : 'Feature',
    level: levelNameOf(fields.level) ?? 'Backlog',
    ...(points !== undefined ? { points } : {}),
    ...(fields.description.trim() !== '' ? { description: fields.description } : {}),
  };
}

/** The level a new story starts at: the one shown, Backlog at All. */
export const newStoryLevel = (level: LevelChoice): StoryLevelName => (level === 'all' ? 'Backlog' : level);
