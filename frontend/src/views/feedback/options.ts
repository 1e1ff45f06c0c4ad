// The options of the view's choice boxes, made from texts that come from the Portal.
import { element } from '../shared/dom';

export function option(text: string, value: string): HTMLOptionElement {
  const made = element('option', '', text);
  made.value = value;
  return made;
}

/** Fills the box with its first option ("Any status") and the choices; keeps `chosen` selected. */
export function fillChoices(box: HTMLSelectElement, first: string, choices: readonly string[], chosen: string): void {
  box.replaceChildren(option(first, ''), ...choices.map((choice) => option(choice, choice)));
  box.value = chosen;
}
