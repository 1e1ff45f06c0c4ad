// Notification toasts in the notifications area.
import { actionButton } from './actionButton';
import { el, icon } from './dom';
import { renderIconText } from './iconText';
import { workbenchParts } from './layoutParts';

export type MessageKind = 'info' | 'warning' | 'error';

export type NotificationPromise = Promise<string | undefined> & { close(): void };

const CLOSE_AFTER_MS = 8000;
const ERROR_CLOSE_AFTER_MS = 15000;
const FADE_MS = 150;
/** As in VS Code, only the newest toasts show; an older one shows again as newer ones close. */
const SHOWN_TOASTS = 3;

function showNewest(area: HTMLElement): void {
  const open = [...area.children].filter((toast) => !toast.classList.contains('closing')) as HTMLElement[];
  open.forEach((toast, index) => (toast.hidden = index < open.length - SHOWN_TOASTS));
}

/**
 * Shows a toast. The promise gives the label of the button pressed, or nothing when the toast was
 * closed otherwise (its close action, its time-out or `close`).
 */
export function showNotification(
  kind: MessageKind,
  message: string,
  buttons: readonly string[] = [],
  progress = false,
): NotificationPromise {
  let settle!: (label: string | undefined) => void;
  const promise = new Promise<string | undefined>((resolve) => (settle = resolve)) as NotificationPromise;
  let closed = false;
  let timer: ReturnType<typeof setTimeout> | undefined;

  const toast = el(`div.notification.${kind}`, { role: 'alert' });
  const close = (label?: string): void => {
    if (closed) return;
    closed = true;
    if (timer !== undefined) clearTimeout(timer);
    toast.classList.add('closing');
    setTimeout(() => toast.remove(), FADE_MS);
    if (toast.parentElement) showNewest(toast.parentElement);
    settle(label);
  };

  toast.append(
    el(
      'div.notification-main',
      {},
      el('span.notification-icon', {}, progress ? icon('loading', { spin: true }) : icon(kind)),
      el('div.notification-message', {}, ...renderIconText(message)),
      actionButton('close', 'Clear Notification', () => close()),
    ),
  );
  if (buttons.length) {
    toast.append(
      el(
        'div.notification-buttons',
        {},
        ...buttons.map((label, index) => {
          const button = el(index === 0 ? 'button.button' : 'button.button.secondary', { type: 'button' }, label);
          button.addEventListener('click', () => close(label));
          return button;
        }),
      ),
    );
  }
  if (progress) toast.append(el('div.progress-bit.busy'));
  const area = workbenchParts().notifications;
  area.append(toast);
  showNewest(area);

  if (!buttons.length && !progress) {
    timer = setTimeout(() => close(), kind === 'error' ? ERROR_CLOSE_AFTER_MS : CLOSE_AFTER_MS);
  }
  promise.close = () => close();
  return promise;
}
