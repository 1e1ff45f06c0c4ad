// The forms for a new story and a new epic. Create sends the request and waits with its button
// disabled; a notice from the host (the creation failed) makes the button usable again, and what
// was typed stays.
import { element } from '../shared/dom';
import { newStoryLevel, newStoryRequest, type NewStory } from './changes';
import { OBJECTIVE_PLACEHOLDER } from './epicDetails';
import { actions, button, choice, field, fieldRow, pointsBox, textArea, textBox } from './fields';
import { LEVELS, type LevelChoice } from './levels';

export interface FormActions {
  createStory(story: NewStory): void;
  createEpic(name: string, objective: string): void;
  note(text: string): void;
}

export interface Form {
  readonly nodes: Node[];
  /** The control that gets the focus once the form is in the page. */
  readonly focus: HTMLElement;
  /** Makes Create usable again. */
  restore(): void;
}

function createButton(label: string): { readonly create: HTMLButtonElement; waiting(): void; restore(): void } {
  const create = button(label, 'primary');
  return {
    create,
    waiting() {
      create.disabled = true;
      create.textContent = 'Creating…';
    },
    restore() {
      create.disabled = false;
      create.textContent = label;
    },
  };
}

export function newStoryForm(level: LevelChoice, act: FormActions): Form {
  const title = textBox('', 'What should the app do?');
  const type = choice(
    [
      { value: 'Feature', text: 'Feature' },
      { value: 'Bug', text: 'Bug' },
    ],
    'Feature',
  );
  const levels = choice(
    LEVELS.map((each) => ({ value: each.name, text: each.label })),
    newStoryLevel(level),
  );
  const points = pointsBox(undefined);
  const description = textArea('', 'Description');
  const button = createButton('Create story');
  button.create.addEventListener('click', () => {
    const story = newStoryRequest({ title: title.value, type: type.value, level: levels.value, points: points.value, description: description.value });
    if (!story) {
      title.focus();
      act.note('A story needs a title.');
      return;
    }
    act.createStory(story);
    button.waiting();
  });
  return {
    nodes: [
      element('h2', '', 'New story'),
      field('Title', title),
      fieldRow(field('Type', type), field('Level', levels), field('Points', points)),
      field('Description', description),
      actions(button.create),
    ],
    focus: title,
    restore: button.restore,
  };
}

export function newEpicForm(act: FormActions): Form {
  const name = textBox('', 'Name of the epic');
  const objective = textArea('', OBJECTIVE_PLACEHOLDER);
  const button = createButton('Create epic');
  button.create.addEventListener('click', () => {
    const trimmed = name.value.trim();
    if (trimmed === '') {
      name.focus();
      act.note('An epic needs a name.');
      return;
    }
    act.createEpic(trimmed, objective.value.trim());
    button.waiting();
  });
  return {
    nodes: [element('h2', '', 'New epic'), field('Name', name), field('Objective', objective), actions(button.create)],
    focus: name,
    restore: button.restore,
  };
}
