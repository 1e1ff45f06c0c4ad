// The modal dialog in the overlay. The overlay holds one dialog at a time.
import { el, icon } from './dom';
import { workbenchParts } from './layoutParts';
import type { MessageKind } from './notifications';

let settleOpen: ((label: string | undefined) => void) | undefined;

/**
 * Shows a modal dialog. Its promise gives the label pressed; "OK", "Cancel" and Escape give
 * nothing. A dialog that a newer one replaces settles with nothing.
 */
export function showDialog(
  kind: MessageKind,
  message: string,
  detail: string | undefined,
  buttons: readonly string[] = [],
): Promise<string | undefined> {
  settleOpen?.(undefined);
  const { overlay } = workbenchParts();

  return new Promise((resolve) => {
    const onKey = (event: KeyboardEvent): void => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopImmediatePropagation();
      settle(undefined);
    };
    const settle = (label: string | undefined): void => {
      if (settleOpen !== settle) return;
      settleOpen = undefined;
      window.removeEventListener('keydown', onKey, true);
      overlay.hidden = true;
      overlay.replaceChildren();
      resolve(label);
    };

    const labels: Array<{ text: string; value: string | undefined }> = buttons.length
      ? [...buttons.map((text) => ({ text, value: text })), { text: 'Cancel', value: undefined }]
      : [{ text: 'OK', value: undefined }];
    const buttonElements = labels.map(({ text, value }, index) => {
      const button = el(index === 0 ? 'button.button' : 'button.button.secondary', { type: 'button' }, text);
      button.addEventListener('click', () => settle(value));
      return button;
    });

    const dialog = el(
      'div.dialog',
      { role: 'dialog', 'aria-modal': 'true', 'aria-label': message },
      el(
        'div.dialog-body',
        {},
        el(`span.dialog-icon.${kind}`, {}, icon(kind)),
        el('div.dialog-text', {}, el('p.dialog-message', {}, message), detail ? el('p.dialog-detail', {}, detail) : null),
      ),
      el('div.dialog-buttons', {}, ...buttonElements),
    );

    settleOpen = settle;
    // Caught on the window before anything else on the page sees it.
    window.addEventListener('keydown', onKey, true);
    overlay.replaceChildren(dialog);
    overlay.hidden = false;
    buttonElements[0].focus();
  });
}
