// The status line `#status`: reading notes, errors from the host, and failures of the view's
// own handlers. Hidden while it has no text.
import { element, find } from './dom';

/** The link of the host's error record, such as where to get korvane. */
export interface ErrorLink {
  readonly text: string;
  readonly url: string;
}

function statusLine(): HTMLElement | null {
  return find('#status');
}

/** Shows the text as a plain note; the empty text hides the line. */
export function setStatus(text: string): void {
  const status = statusLine();
  if (!status) return;
  status.textContent = text;
  status.hidden = text === '';
  status.classList.remove('error');
}

/**
 * Shows the message as an error, followed by the link when one is given. The link comes from
 * outside (the host passes qap's error record on), so it is checked here, and only web
 * addresses become an href: a `javascript:` address would run in the view.
 */
export function showError(message: string, link?: unknown): void {
  setStatus(message);
  const status = statusLine();
  if (!status) return;
  status.classList.add('error');
  const checked = asErrorLink(link);
  if (!checked) return;
  const anchor = element('a', '', checked.text);
  if (isWebAddress(checked.url)) anchor.href = checked.url;
  status.append(' ', anchor);
  status.hidden = false;
}

function asErrorLink(value: unknown): ErrorLink | undefined {
  if (!value || typeof value !== 'object') return undefined;
  const { text, url } = value as Record<string, unknown>;
  return typeof text === 'string' && text !== '' && typeof url === 'string' ? { text, url } : undefined;
}

function isWebAddress(url: string): boolean {
  try {
    const protocol = new URL(url).protocol;
    return protocol === 'https:' || protocol === 'http:';
  } catch {
    return false;
  }
}

/** The note while the panel reads the project (its `loading` message). */
export function showReading(): void {
  setStatus('Reading the Mendix project…');
}

/** The host's `error` message: its error record's text and link. */
export function showErrorMessage(message: Readonly<Record<string, unknown>>): void {
  showError(String(message.message ?? ''), message.link);
}

/** "loading" and "error" from the panel, shown as above; gives whether the message was one of them. */
export function showReadingMessage(message: { readonly type: string; readonly message?: unknown; readonly link?: unknown }): boolean {
  if (message.type === 'loading') showReading();
  else if (message.type === 'error') showErrorMessage(message);
  else return false;
  return true;
}
