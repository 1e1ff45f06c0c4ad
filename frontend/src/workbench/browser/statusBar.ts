// Texts in the status bar: the one message, progress items and the extension's items.
import { el, icon } from './dom';
import { renderIconText } from './iconText';
import { workbenchParts } from './layoutParts';

let messageToken: object | undefined;
let messageTimer: ReturnType<typeof setTimeout> | undefined;

/**
 * Shows the status-bar message, replacing the one before and cancelling its time-out. Disposing,
 * or the time-out, clears the span only while it still shows this message.
 */
export function setStatusBarMessage(text: string, timeoutMs?: number): { dispose(): void } {
  const { statusMessage } = workbenchParts();
  if (messageTimer !== undefined) clearTimeout(messageTimer);
  messageTimer = undefined;
  const token = {};
  messageToken = token;
  statusMessage.replaceChildren(...renderIconText(text));
  const dispose = (): void => {
    if (messageToken !== token) return;
    messageToken = undefined;
    statusMessage.replaceChildren();
  };
  if (typeof timeoutMs === 'number') messageTimer = setTimeout(dispose, timeoutMs);
  return { dispose };
}

/** A turning `loading` icon and the title at the end of the left area; the function removes it. */
export function showProgressItem(title: string): () => void {
  const item = el('span.status-item', { title }, icon('loading', { spin: true }), ` ${title}`);
  workbenchParts().statusLeft.append(item);
  return () => item.remove();
}

/** An item of the left area, hidden at first, in the order of creation. */
export function addStatusItem(): HTMLSpanElement {
  const item = el('span.status-item');
  item.hidden = true;
  workbenchParts().statusLeft.append(item);
  return item;
}
