// The details pane on the right: a story, an epic, or a form for a new one, under a close button.
// It is built again only when what it shows has changed, so that a redraw for anything else
// keeps what the user is typing; a story's tasks, which come later, replace only their section.
import { element } from '../shared/dom';
import { epicDetails, type EpicActions } from './epicDetails';
import { newEpicForm, newStoryForm, type Form, type FormActions } from './forms';
import type { Epic, Story, Task } from './model';
import type { BoardState } from './state';
import { storyDetails, tasksSection, type StoryActions } from './storyDetails';

export interface DetailsActions extends StoryActions, EpicActions, FormActions {
  close(): void;
}

/** The story as the pane shows it: the board's, overlaid with its detail's. */
export function shownStory(state: BoardState, id: string): Story | undefined {
  const story = state.data?.stories.find((each) => each.storyId === id);
  if (!story) return undefined;
  const detail = state.detail?.story.storyId === id ? state.detail.story : undefined;
  return detail ? { ...story, ...detail } : story;
}

export function shownTasks(state: BoardState, id: string): readonly Task[] | undefined {
  return state.detail?.story.storyId === id ? state.detail.tasks : undefined;
}

export const shownEpic = (state: BoardState, id: string): Epic | undefined => state.data?.epics.find((epic) => epic.epicId === id);

/** What the pane depends on, apart from a story's tasks; the same key means the same content. */
export function detailsKey(state: BoardState): string {
  const selected = state.selected;
  if (!selected) return '';
  switch (selected.kind) {
    case 'story':
      return JSON.stringify([selected.kind, selected.id, shownStory(state, selected.id) ?? null, state.data?.statuses ?? []]);
    case 'epic':
      return JSON.stringify([selected.kind, selected.id, shownEpic(state, selected.id) ?? null]);
    default:
      return JSON.stringify([selected.kind]);
  }
}

const tasksKey = (state: BoardState): string => (state.selected?.kind === 'story' ? JSON.stringify(shownTasks(state, state.selected.id) ?? null) : '');

export class DetailsPane {
  private key = '';
  private tasksKey = '';
  private tasks: HTMLElement | undefined;
  private form: Form | undefined;

  constructor(
    private readonly pane: HTMLElement,
    private readonly act: DetailsActions,
  ) {}

  draw(state: BoardState, force = false): void {
    const selected = state.selected;
    this.pane.hidden = !selected;
    const key = detailsKey(state);
    const tasks = tasksKey(state);
    if (!force && key === this.key) {
      if (tasks !== this.tasksKey) this.drawTasks(state);
      return;
    }
    this.key = key;
    this.form = undefined;
    this.tasks = undefined;
    if (!selected) {
      this.pane.replaceChildren();
      return;
    }
    const close = element('button', 'close', '×');
    close.type = 'button';
    close.title = 'Close';
    close.addEventListener('click', () => this.act.close());
    let content: Node[];
    if (selected.kind === 'story') {
      content = storyDetails(selected.id, shownStory(state, selected.id), state.data?.statuses ?? [], this.act);
    } else if (selected.kind === 'epic') {
      content = epicDetails(shownEpic(state, selected.id), this.act);
    } else {
      this.form = selected.kind === 'newStory' ? newStoryForm(state.level, this.act) : newEpicForm(this.act);
      content = this.form.nodes;
    }
    this.pane.replaceChildren(close, ...content);
    this.drawTasks(state);
    this.form?.focus.focus();
  }

  private drawTasks(state: BoardState): void {
    this.tasksKey = tasksKey(state);
    const id = state.selected?.kind === 'story' ? state.selected.id : undefined;
    const story = id === undefined ? undefined : shownStory(state, id);
    if (id === undefined || !story) return;
    const section = tasksSection(story, shownTasks(state, id), this.act);
    if (this.tasks) this.tasks.replaceWith(section);
    else this.pane.append(section);
    this.tasks = section;
  }

  /** The host's notice after a failed creation: the open form can be sent again. */
  restoreForm(): void {
    this.form?.restore();
  }
}
