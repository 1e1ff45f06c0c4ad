// The Portal tree's rows for one project, from its three Portal reads: the board, the stories by
// sprint level, the epics and the open feedback; error rows for what could not be read.
import type { ErrorRecord } from '../qapRunner';
import { isErrorRecord } from '../qapRunner';
import { childrenOf, Collapsible, type MarkdownPiece, type ProjectFile, type Row } from '../rows';
import { itemTitle, present, priorityText, type FeedbackItem } from '../../common/feedbackItem';
import { bySortId } from '../../common/storyLevels';
import { levelOf, STORY_LEVELS, type StoryLevel } from './levels';

export interface Story {
  readonly storyId?: string;
  readonly title?: string;
  readonly status?: string;
  readonly storyPoints?: number;
  readonly storyType?: string;
  readonly descriptionPlain?: string;
  readonly storyLevel?: string;
  readonly sortId?: number;
}

export interface Epic {
  readonly epicId?: string;
  readonly name?: string;
  readonly objective?: string;
  readonly numberOfStories?: number;
  readonly numberOfStoryPoints?: number;
}

export interface PortalReads {
  readonly stories: readonly Story[] | ErrorRecord;
  readonly epics: readonly Epic[] | ErrorRecord;
  readonly feedback: readonly FeedbackItem[] | ErrorRecord;
}

/** A feedback item's row; it carries the project and the item for "Copy Fix Prompt for AI". */
export interface FeedbackRow extends Row {
  readonly project: ProjectFile;
  readonly item: FeedbackItem;
}

const RED = 'charts.red';
const DESCRIPTION_LIMIT = 500;

const bold = (text: string): MarkdownPiece[] => [{ markdown: '**' }, { text }, { markdown: '**' }];
const BLANK_LINE: MarkdownPiece = { markdown: '\n\n' };

function joined(parts: readonly unknown[]): string {
  return parts.filter(present).map(String).join(' · ');
}

function storyRow(project: ProjectFile, story: Story): Row {
  const points = present(story.storyPoints);
  const tooltip: MarkdownPiece[] = [
    ...bold(`${story.storyId ?? ''} ${story.title ?? ''}`),
    BLANK_LINE,
    {
      text:
        `${present(story.storyType) ? story.storyType : 'Story'} · ${present(story.status) ? story.status : 'no status'}` +
        (points ? ` · ${story.storyPoints} points` : ''),
    },
  ];
  if (present(story.descriptionPlain)) tooltip.push(BLANK_LINE, { text: String(story.descriptionPlain).slice(0, DESCRIPTION_LIMIT) });
  const bug = story.storyType === 'Bug';
  return {
    label: story.title ?? '',
    description: joined([story.storyId, story.status, points ? `${story.storyPoints} pt` : undefined]),
    tooltip,
    icon: bug ? 'bug' : 'symbol-event',
    color: bug ? RED : undefined,
    state: Collapsible.None,
    contextValue: 'qap.story',
    command: { command: 'qap.openBoard', arguments: [project, story.storyId] },
  };
}

/** The stories of a level in `sortId` order, a missing one counting as 0. */
export function storiesAt(level: StoryLevel, stories: readonly Story[]): Story[] {
  return stories.filter((story) => levelOf(story.storyLevel) === level).sort(bySortId);
}

function levelRow(project: ProjectFile, level: StoryLevel, stories: readonly Story[]): Row {
  const mine = storiesAt(level, stories);
  const state = mine.length === 0 ? Collapsible.None : level.name === 'Active' ? Collapsible.Expanded : Collapsible.Collapsed;
  return {
    label: level.label,
    description: String(mine.length),
    icon: level.icon,
    state,
    contextValue: 'qap.level',
    children: mine.length > 0 ? childrenOf(mine.map((story) => storyRow(project, story))) : undefined,
  };
}

function epicsRow(project: ProjectFile, epics: readonly Epic[]): Row {
  const children: Row[] = epics.map((epic) => ({
    label: epic.name ?? '',
    description: `${epic.numberOfStories ?? 0} stories · ${epic.numberOfStoryPoints ?? 0} pt`,
    tooltip: present(epic.objective) ? epic.objective : epic.name,
    icon: 'milestone',
    state: Collapsible.None,
    command: { command: 'qap.openEpics', arguments: [project, epic.epicId] },
  }));
  return {
    label: 'Epics',
    description: String(epics.length),
    icon: 'milestone',
    state: epics.length > 0 ? Collapsible.Collapsed : Collapsible.None,
    command: { command: 'qap.openEpics', arguments: [project] },
    children: epics.length > 0 ? childrenOf(children) : undefined,
  };
}

export function feedbackItemRow(project: ProjectFile, item: FeedbackItem): FeedbackRow {
  const title = itemTitle(item);
  const tooltip: MarkdownPiece[] = bold(title);
  if (present(item.description)) tooltip.push(BLANK_LINE, { text: String(item.description).slice(0, DESCRIPTION_LIMIT) });
  if (present(item.page)) tooltip.push(BLANK_LINE, { text: `Page: ${item.page}` });
  const priority = priorityText(item).toLowerCase();
  return {
    label: title,
    description: joined([item.status, priorityText(item), item.page]),
    tooltip,
    icon: 'comment',
    color: priority === 'urgent' || priority === 'high' ? RED : undefined,
    state: Collapsible.None,
    contextValue: 'qap.feedback',
    command: { command: 'qap.openFeedback', arguments: [project, item.uuid] },
    project,
    item,
  };
}

function feedbackRow(project: ProjectFile, items: readonly FeedbackItem[]): Row {
  return {
    label: 'Feedback',
    description: items.length === 0 ? 'none open' : `${items.length} open`,
    icon: 'feedback',
    state: items.length > 0 ? Collapsible.Expanded : Collapsible.None,
    command: { command: 'qap.openFeedback', arguments: [project] },
    children: items.length > 0 ? childrenOf(items.map((item) => feedbackItemRow(project, item))) : undefined,
  };
}

function kindErrorRow(kind: string, error: ErrorRecord): Row {
  return { label: `${kind}: could not read`, icon: 'error', description: error.message, tooltip: error.message, state: Collapsible.None };
}

/** What the Portal tree shows when none of the project's Portal reads worked. */
export function portalErrorRows(error: ErrorRecord): Row[] {
  const rows: Row[] = [
    { label: 'Could not read the Mendix Portal', icon: 'error', description: error.message, tooltip: error.message, state: Collapsible.None },
  ];
  if (/refused|token/i.test(error.message)) {
    rows.push({ label: 'Log in again', icon: 'key', state: Collapsible.None, command: { command: 'qap.login' } });
  }
  rows.push({ label: 'Try again', icon: 'refresh', state: Collapsible.None, command: { command: 'qap.refreshPortal' } });
  return rows;
}

export function portalProjectRows(project: ProjectFile, reads: PortalReads): Row[] {
  const { stories, epics, feedback } = reads;
  if (isErrorRecord(stories) && isErrorRecord(epics) && isErrorRecord(feedback) && stories.message === feedback.message) {
    return portalErrorRows(stories);
  }
  return [
    {
      label: 'Board',
      icon: 'project',
      tooltip: 'The stories by status, per sprint, and the epics',
      state: Collapsible.None,
      command: { command: 'qap.openBoard', arguments: [project] },
    },
    ...(isErrorRecord(stories) ? [kindErrorRow('Stories', stories)] : STORY_LEVELS.map((level) => levelRow(project, level, stories))),
    isErrorRecord(epics) ? kindErrorRow('Epics', epics) : epicsRow(project, epics),
    isErrorRecord(feedback) ? kindErrorRow('Feedback', feedback) : feedbackRow(project, feedback),
  ];
}

/** The activity badge of the Portal view: the open feedback of every project read since the last refresh. */
export function feedbackBadge(openByProject: ReadonlyMap<string, number>): { value: number; tooltip: string } | undefined {
  let sum = 0;
  for (const count of openByProject.values()) sum += count;
  return sum > 0 ? { value: sum, tooltip: `${sum} open feedback items` } : undefined;
}
