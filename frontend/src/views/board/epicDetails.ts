// The details of an epic: its numbers, its name and objective with Save (only what changed),
// and Delete, which the host asks about first.
import { element, nameElement } from '../shared/dom';
import { collectEpicChange, isEmptyChange, type EpicChange } from './changes';
import { actions, button, field, textArea, textBox } from './fields';
import type { Epic } from './model';

export interface EpicActions {
  changeEpic(epicId: string, change: EpicChange): void;
  deleteEpic(epicId: string, name: string): void;
  note(text: string): void;
}

export const OBJECTIVE_PLACEHOLDER = 'What should this epic achieve?';

export function epicDetails(epic: Epic | undefined, act: EpicActions): Node[] {
  if (!epic) return [element('p', '', 'This epic is gone.')];
  const name = textBox(epic.name);
  const objective = textArea(epic.objective, OBJECTIVE_PLACEHOLDER);
  const save = button('Save', 'primary');
  save.addEventListener('click', () => {
    const change = collectEpicChange(epic, { name: name.value, objective: objective.value });
    if (isEmptyChange(change)) {
      act.note('Nothing changed.');
      return;
    }
    act.changeEpic(epic.epicId, change);
    act.note('Saving the epic…');
  });
  const remove = button('Delete…', 'danger');
  remove.addEventListener('click', () => act.deleteEpic(epic.epicId, epic.name));
  return [
    nameElement('h2', '', epic.name, 'lines'),
    element('p', 'dim', `${epic.numberOfStories} stories · ${epic.numberOfStoryPoints} points · ${epic.epicId}`),
    field('Name', name),
    field('Objective', objective),
    actions(save, remove),
  ];
}
