// The board view's requests as the host takes them. The view is a frame of its own, so what it
// sends is checked here before it reaches a qap command line: ids must be ids (never an option),
// and every field of a change must have the type the Portal takes.
import { levelNameOf } from '../../common/storyLevels';
import type { StoryChange } from '../queries';

type Fields = Readonly<Record<string, unknown>>;

const record = (value: unknown): Fields => (value && typeof value === 'object' && !Array.isArray(value) ? (value as Fields) : {});

/** A story or epic id as the Portal gives it; a leading "-" would read as one of qap's options. */
export function portalId(value: unknown): string | undefined {
  return typeof value === 'string' && value.trim() !== '' && !value.startsWith('-') ? value : undefined;
}

const nonBlank = (value: unknown): string | undefined => (typeof value === 'string' && value.trim() !== '' ? value.trim() : undefined);

const wholePoints = (value: unknown): number | undefined =>
  typeof value === 'number' && Number.isSafeInteger(value) && value >= 0 ? value : undefined;

const storyType = (value: unknown): string | undefined => (value === 'Feature' || value === 'Bug' ? value : undefined);

function defined<T extends object>(fields: T): T {
  for (const key of Object.keys(fields) as (keyof T)[]) if (fields[key] === undefined) delete fields[key];
  return fields;
}

/** The change keys of "changeStory": `status`, `title`, `description`, `points`, `type`, `level`, `tasks`. */
export function storyChangeOf(value: unknown): StoryChange {
  const change = record(value);
  const tasks = Array.isArray(change.tasks) ? change.tasks.map(nonBlank).filter((task): task is string => task !== undefined) : [];
  return defined({
    status: nonBlank(change.status),
    title: nonBlank(change.title),
    description: typeof change.description === 'string' ? change.description : undefined,
    points: wholePoints(change.points),
    type: storyType(change.type),
    level: levelNameOf(change.level),
    tasks: tasks.length > 0 ? tasks : undefined,
  });
}

export interface NewStory {
  readonly title: string;
  readonly change: StoryChange;
}

/** "createStory": a title, and the type, level, points and description it starts with. */
export function newStoryOf(value: unknown): NewStory | undefined {
  const story = record(value);
  const title = nonBlank(story.title);
  if (!title) return undefined;
  const description = typeof story.description === 'string' && story.description.trim() !== '' ? story.description : undefined;
  return {
    title,
    change: defined({ type: storyType(story.type), level: levelNameOf(story.level) ?? 'Backlog', points: wholePoints(story.points), description }),
  };
}

export interface EpicFields {
  readonly name?: string;
  readonly objective?: string;
}

/** The name and objective of "createEpic" or of the change of "changeEpic". */
export function epicFieldsOf(value: unknown): EpicFields {
  const fields = record(value);
  return defined({ name: nonBlank(fields.name), objective: typeof fields.objective === 'string' ? fields.objective.trim() : undefined });
}
