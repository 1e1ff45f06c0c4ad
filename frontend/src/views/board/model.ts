// The board's data as the view holds it: stories, epics, tasks and the board message, read from
// what the panel posts. Everything here comes from the Mendix Portal through qap, so each value is
// checked for its type and anything else is left out; texts stay texts and are shown as such.

export interface Story {
  readonly storyId: string;
  readonly title: string;
  /** Empty means none. */
  readonly status: string;
  readonly storyType: string;
  readonly storyLevel: string;
  readonly storyPoints?: number;
  readonly descriptionPlain?: string;
  readonly sortId?: number;
  readonly numberOfTasks?: number;
  /** The story's page in the Portal. */
  readonly url?: string;
}

export interface Epic {
  readonly epicId: string;
  readonly name: string;
  readonly objective: string;
  readonly numberOfStories: number;
  readonly numberOfStoryPoints: number;
}

export interface Task {
  readonly title: string;
  readonly isDone: boolean;
  /** Added here and not yet confirmed by the Portal. */
  readonly pending?: boolean;
}

/** One story with its tasks, as the one-story answer gives it. */
export interface StoryDetail {
  readonly story: Story;
  readonly tasks: readonly Task[];
}

export interface BoardData {
  readonly app: string;
  readonly stories: readonly Story[];
  readonly statuses: readonly string[];
  readonly epics: readonly Epic[];
}

type Fields = Readonly<Record<string, unknown>>;

const isRecord = (value: unknown): value is Fields => typeof value === 'object' && value !== null && !Array.isArray(value);
const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const finite = (value: unknown): number | undefined => (typeof value === 'number' && Number.isFinite(value) ? value : undefined);
const listOf = (value: unknown): readonly unknown[] => (Array.isArray(value) ? value : []);

function present<T extends object>(record: T): T {
  for (const key of Object.keys(record) as (keyof T)[]) if (record[key] === undefined) delete record[key];
  return record;
}

export function asStory(value: unknown): Story | undefined {
  if (!isRecord(value) || typeof value.storyId !== 'string' || value.storyId === '') return undefined;
  return present({
    storyId: value.storyId,
    title: text(value.title),
    status: text(value.status),
    storyType: text(value.storyType),
    storyLevel: text(value.storyLevel),
    storyPoints: finite(value.storyPoints),
    descriptionPlain: typeof value.descriptionPlain === 'string' ? value.descriptionPlain : undefined,
    sortId: finite(value.sortId),
    numberOfTasks: finite(value.numberOfTasks),
    url: typeof value.url === 'string' ? value.url : undefined,
  });
}

export function asEpic(value: unknown): Epic | undefined {
  if (!isRecord(value) || typeof value.epicId !== 'string' || value.epicId === '') return undefined;
  return {
    epicId: value.epicId,
    name: text(value.name),
    objective: text(value.objective),
    numberOfStories: finite(value.numberOfStories) ?? 0,
    numberOfStoryPoints: finite(value.numberOfStoryPoints) ?? 0,
  };
}

const defined = <T>(value: T | undefined): value is T => value !== undefined;

/** The stories, each id once (the first one counts): a card stands in one place only. */
export function asStories(value: unknown): Story[] {
  const seen = new Set<string>();
  return listOf(value)
    .map(asStory)
    .filter(defined)
    .filter((story) => !seen.has(story.storyId) && Boolean(seen.add(story.storyId)));
}

export const asEpics = (value: unknown): Epic[] => listOf(value).map(asEpic).filter(defined);

export function asTasks(value: unknown): Task[] {
  return listOf(value)
    .filter(isRecord)
    .map((task) => ({ title: text(task.title), isDone: task.isDone === true }));
}

/** The one-story answer (or a change's answer) as a detail; none without a story. */
export function asDetail(value: unknown): StoryDetail | undefined {
  if (!isRecord(value)) return undefined;
  const story = asStory(value.story);
  return story ? { story, tasks: asTasks(value.tasks) } : undefined;
}

export function asBoardData(message: Fields): BoardData {
  return {
    app: text(message.app),
    stories: asStories(message.stories),
    statuses: listOf(message.statuses).filter((status): status is string => typeof status === 'string'),
    epics: asEpics(message.epics),
  };
}

/** The story type as a class: "bug" for bugs, "feature" for every other type. */
export const typeClass = (story: Pick<Story, 'storyType'>): 'bug' | 'feature' => (story.storyType === 'Bug' ? 'bug' : 'feature');
