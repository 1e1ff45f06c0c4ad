// Setting an item's status: a choice of the statuses in use (and "Inbox" and "Closed"), or
// "Other…" with a text box for a status the list lacks.
import type { FeedbackItem } from '../../common/feedbackItem';
import { element } from '../shared/dom';
import { distinct, textOf } from './filters';
import { option } from './options';

export const OTHER = 'Other…';

/** The statuses to choose from for the item, distinct and sorted; "Other…" comes after them. */
export function statusOptions(items: readonly FeedbackItem[], item: FeedbackItem): string[] {
  return distinct([...items.map((each) => each.status), 'Inbox', 'Closed', item.status]);
}

/** The status to set, or none when nothing would change. `choice` is null for "Other…". */
export function statusToSet(choice: string | null, typed: string, current: string): string | undefined {
  const status = choice === null ? typed.trim() : choice;
  return status === '' || status === current ? undefined : status;
}

export function statusForm(items: readonly FeedbackItem[], item: FeedbackItem, set: (status: string) => void): HTMLElement {
  const current = textOf(item.status).trim();
  const form = element('div', 'inline-form');
  const choice = element('select');
  choice.setAttribute('aria-label', 'Status');
  const options = statusOptions(items, item);
  for (const status of options) choice.append(option(status, status));
  // Statuses are never empty, so the empty value cannot be taken by one of them.
  choice.append(option(OTHER, ''));
  const own = options.find((status) => status.toLowerCase() === current.toLowerCase());
  if (own !== undefined) choice.value = own;
  const typed = element('input');
  typed.type = 'text';
  typed.placeholder = 'Status';
  typed.setAttribute('aria-label', 'Status');
  typed.hidden = true;
  const button = element('button', '', 'Set status');

  const other = () => choice.value === '';
  choice.addEventListener('change', () => {
    typed.hidden = !other();
    if (other()) typed.focus();
  });
  const submit = () => {
    const status = statusToSet(other() ? null : choice.value, typed.value, current);
    if (status !== undefined) set(status);
  };
  button.addEventListener('click', submit);
  typed.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    submit();
  });
  form.append(choice, typed, button);
  return form;
}
