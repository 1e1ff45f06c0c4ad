// The form controls of the details pane: a captioned field, a row of fields, text boxes, choices
// and buttons. Values and option texts go in as properties, never as markup.
import { element } from '../shared/dom';

export interface Option {
  readonly value: string;
  readonly text: string;
}

/** A label (class "field") holding its caption and the control. */
export function field(caption: string, control: HTMLElement): HTMLLabelElement {
  const label = element('label', 'field');
  label.append(element('span', 'field-label', caption), control);
  return label;
}

export function fieldRow(...fields: HTMLElement[]): HTMLDivElement {
  const row = element('div', 'field-row');
  row.append(...fields);
  return row;
}

export function textBox(value: string, placeholder = ''): HTMLInputElement {
  const input = element('input');
  input.type = 'text';
  input.value = value;
  if (placeholder) input.placeholder = placeholder;
  return input;
}

export function textArea(value: string, placeholder: string): HTMLTextAreaElement {
  const area = element('textarea');
  area.rows = 6;
  area.value = value;
  area.placeholder = placeholder;
  return area;
}

export function pointsBox(points: number | undefined): HTMLInputElement {
  const input = element('input');
  input.type = 'number';
  input.min = '0';
  input.step = '1';
  input.value = points === undefined ? '' : String(points);
  return input;
}

export function choice(options: readonly Option[], selected: string): HTMLSelectElement {
  const select = element('select');
  for (const { value, text } of options) {
    const option = element('option', '', text);
    option.value = value;
    select.append(option);
  }
  select.value = selected;
  return select;
}

export function button(text: string, classes = '', title = ''): HTMLButtonElement {
  const made = element('button', classes, text);
  made.type = 'button';
  if (title) made.title = title;
  return made;
}

export function actions(...buttons: HTMLElement[]): HTMLDivElement {
  const row = element('div', 'actions');
  row.append(...buttons);
  return row;
}

/** Runs `act` when Enter is pressed in the box (not while an input method composes). */
export function onEnter(box: HTMLElement, act: () => void): void {
  box.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || event.isComposing) return;
    event.preventDefault();
    act();
  });
}
