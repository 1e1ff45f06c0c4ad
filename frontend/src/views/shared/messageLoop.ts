// The view's incoming messages, handled strictly one after another: each handler, with its
// asynchronous layout, finishes before the next message is looked at. A handler that fails shows
// its error in the status line, and the next message is handled as usual.
import { showError } from './status';

/** A message from the panel: a JSON object with a `type`. */
export interface ViewMessage {
  readonly type: string;
  readonly [field: string]: unknown;
}

export type MessageHandler = (message: ViewMessage) => void | Promise<void>;

export interface MessageLoop {
  /** Settles once every message received so far has been handled. */
  idle(): Promise<void>;
  stop(): void;
}

/**
 * Starts listening to the window's message events. Only messages from the panel count: the
 * frame's parent window, or the frame itself; data that is not an object with a text `type` is
 * dropped. A message of a type in `latestOnly` says all there is about its matter: it is skipped
 * when a newer one of its type came in before its turn, so the page changes (and renders) once.
 */
export function startMessageLoop(handle: MessageHandler, latestOnly: ReadonlySet<string> = new Set()): MessageLoop {
  let chain: Promise<void> = Promise.resolve();
  let received = 0;
  const newest = new Map<string, number>();
  const listener = (event: MessageEvent) => {
    if (event.source !== null && event.source !== window.parent && event.source !== window) return;
    const message = asViewMessage(event.data);
    if (!message) return;
    const number = ++received;
    if (latestOnly.has(message.type)) newest.set(message.type, number);
    const overtaken = () => latestOnly.has(message.type) && newest.get(message.type) !== number;
    chain = chain.then(() => (overtaken() ? undefined : handle(message))).catch((error: unknown) => showError(String(error)));
  };
  window.addEventListener('message', listener);
  return {
    idle: () => chain,
    stop: () => window.removeEventListener('message', listener),
  };
}

function asViewMessage(data: unknown): ViewMessage | undefined {
  if (!data || typeof data !== 'object' || Array.isArray(data)) return undefined;
  return typeof (data as { type?: unknown }).type === 'string' ? (data as ViewMessage) : undefined;
}
