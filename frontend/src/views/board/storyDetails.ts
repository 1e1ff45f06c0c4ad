// The details of a story: its fields with Save, which sends only what changed, its tasks with a
// box to add one, and a way to its page in the Portal.
import { element, nameElement } from '../shared/dom';
import { collectStoryChange, isEmptyChange, isStoryType, type StoryChange } from './changes';
import { sameStatus } from './columns';
import { actions, button, choice, field, fieldRow, onEnter, pointsBox, textArea, textBox, type Option } from './fields';
import { LEVELS, levelNameOf } from './levels';
import { typeClass, type Story, type Task } from './model';

export interface StoryActions {
  change(storyId: string, change: StoryChange): void;
  openUrl(url: string): void;
  note(text: string): void;
}

const TASKS_NOTE = 'The Epics API can add tasks, but not tick them off or remove them; do that in the Mendix Portal.';

function statusChoice(story: Story, statuses: readonly string[]): HTMLSelectElement {
  const known = statuses.find((status) => sameStatus(status, story.status));
  const options: Option[] = statuses.map((status) => ({ value: status, text: status }));
  if (known === undefined) options.unshift({ value: story.status.trim(), text: story.status.trim() || 'No status' });
  return choice(options, known ?? story.status.trim());
}

function levelChoice(story: Story): HTMLSelectElement {
  const options: Option[] = LEVELS.map((level) => ({ value: level.name, text: level.label }));
  const level = levelNameOf(story.storyLevel);
  if (!level) options.unshift({ value: '', text: story.storyLevel.trim() || 'No level' });
  return choice(options, level ?? '');
}

function typeChoice(story: Story): HTMLSelectElement {
  const options: Option[] = [
    { value: 'Feature', text: 'Feature' },
    { value: 'Bug', text: 'Bug' },
  ];
  if (!isStoryType(story.storyType)) options.unshift({ value: '', text: story.storyType || 'Story' });
  return choice(options, isStoryType(story.storyType) ? story.storyType : '');
}

function heading(story: Story): HTMLHeadingElement {
  const h2 = element('h2');
  h2.append(element('span', `story-type ${typeClass(story)}`, story.storyType || 'Story'), ` ${story.storyId}`);
  return h2;
}

function taskList(tasks: readonly Task[] | undefined): HTMLElement {
  if (!tasks) return element('p', 'dim', 'Reading the tasks…');
  if (tasks.length === 0) return element('p', 'dim', 'No tasks.');
  const list = element('ul', 'task-list');
  for (const task of tasks) {
    const item = element('li', task.isDone ? 'done' : '');
    item.append(element('span', 'task-mark', task.isDone ? '✓' : '○'), nameElement('span', 'task-title', task.title, 'lines'));
    list.append(item);
  }
  return list;
}

/** The tasks of the story (none until its detail has come) with the box to add one. */
export function tasksSection(story: Story, tasks: readonly Task[] | undefined, act: StoryActions): HTMLElement {
  const section = element('section', 'tasks');
  const box = textBox('', 'New task');
  const add = button('Add');
  const addTask = () => {
    const title = box.value.trim();
    if (title === '') return;
    box.value = '';
    act.change(story.storyId, { tasks: [title] });
  };
  add.addEventListener('click', addTask);
  onEnter(box, addTask);
  const form = element('div', 'inline-form');
  form.append(box, add);
  section.append(element('h3', '', 'Tasks'), taskList(tasks), form, element('p', 'dim small', TASKS_NOTE));
  return section;
}

/** The pane's content for the story, up to its tasks. */
export function storyDetails(id: string, story: Story | undefined, statuses: readonly string[], act: StoryActions): Node[] {
  if (!story) return [element('p', '', `Story ${id} is not on the board.`)];
  const title = textBox(story.title);
  const status = statusChoice(story, statuses);
  const level = levelChoice(story);
  const type = typeChoice(story);
  const points = pointsBox(story.storyPoints);
  const description = textArea(story.descriptionPlain ?? '', 'No description');
  const save = button('Save', 'primary');
  save.addEventListener('click', () => {
    const change = collectStoryChange(story, {
      title: title.value,
      status: status.value,
      level: level.value,
      type: type.value,
      points: points.value,
      description: description.value,
    });
    if (isEmptyChange(change)) act.note('Nothing changed.');
    else act.change(story.storyId, change);
  });
  const buttons: HTMLElement[] = [save];
  const url = story.url;
  if (url?.startsWith('https://')) {
    const open = button('Open in the Mendix Portal', '', url);
    open.addEventListener('click', () => act.openUrl(url));
    buttons.push(open);
  }
  return [
    heading(story),
    field('Title', title),
    fieldRow(field('Status', status), field('Level', level), field('Type', type), field('Points', points)),
    field('Description', description),
    actions(...buttons),
  ];
}
