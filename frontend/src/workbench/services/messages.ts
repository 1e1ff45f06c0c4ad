// Information, warning and error messages, and progress, for the extension interface.
import { CancellationTokenSource, type CancellationToken } from '../base/cancellation';
import { showDialog } from '../browser/dialog';
import { showNotification, type MessageKind } from '../browser/notifications';
import { showProgressItem } from '../browser/statusBar';

export interface MessageOptions {
  modal?: boolean;
  detail?: string;
}

export interface MessageItem {
  title: string;
}

type Item = string | MessageItem;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null;
}

/**
 * The argument after the message is the options when it is a record without `title`; the rest are
 * the items (texts, or records with a `title`). The result is the item whose label was pressed.
 */
export async function showMessage<T extends Item>(kind: MessageKind, message: string, ...rest: unknown[]): Promise<T | undefined> {
  let options: MessageOptions = {};
  let items = rest;
  if (isRecord(rest[0]) && !('title' in rest[0])) {
    options = rest[0] as MessageOptions;
    items = rest.slice(1);
  }
  const labels = items.map((item) => (isRecord(item) ? String(item.title) : String(item)));
  const text = String(message);
  const label = options.modal
    ? await showDialog(kind, text, options.detail, labels)
    : await showNotification(kind, options.detail ? `${text} ${options.detail}` : text, labels);
  const index = label === undefined ? -1 : labels.indexOf(label);
  return index < 0 ? undefined : (items[index] as T);
}

export function showInformationMessage<T extends Item>(message: string, ...rest: unknown[]): Promise<T | undefined> {
  return showMessage<T>('info', message, ...rest);
}

export function showWarningMessage<T extends Item>(message: string, ...rest: unknown[]): Promise<T | undefined> {
  return showMessage<T>('warning', message, ...rest);
}

export function showErrorMessage<T extends Item>(message: string, ...rest: unknown[]): Promise<T | undefined> {
  return showMessage<T>('error', message, ...rest);
}

export const ProgressLocation = { Window: 10, Notification: 15 } as const;

export interface ProgressOptions {
  location?: number;
  title?: string;
}

export interface Progress {
  report(value: unknown): void;
}

/** Shows the title while the task runs: as a toast for the notification location, else in the status bar. */
export async function withProgress<R>(
  options: ProgressOptions,
  task: (progress: Progress, token: CancellationToken) => R | PromiseLike<R>,
): Promise<R> {
  const title = options?.title || 'Working…';
  let end: () => void;
  if (options?.location === ProgressLocation.Notification) {
    const toast = showNotification('info', title, [], true);
    end = () => toast.close();
  } else {
    end = showProgressItem(title);
  }
  try {
    return await task({ report() {} }, new CancellationTokenSource().token);
  } finally {
    end();
  }
}
