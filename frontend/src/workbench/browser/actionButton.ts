import { el, icon } from './dom';

/**
 * A `button.action` with a codicon. Its click goes no further up the page, so an action inside a
 * header does not also toggle the header.
 */
export function actionButton(iconName: string, title: string, handler: (event: MouseEvent) => void): HTMLButtonElement {
  const button = el('button.action', { type: 'button', title, 'aria-label': title }, icon(iconName));
  button.addEventListener('click', (event) => {
    event.stopPropagation();
    handler(event);
  });
  return button;
}
