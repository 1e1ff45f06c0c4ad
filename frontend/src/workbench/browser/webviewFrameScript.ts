// The script that every view's frame runs first: the VS Code web-view interface for the view
// script, and the paths of messages, state, context menus, keys and pointer presses to the
// workbench. The frame is sandboxed, with an origin of its own that matches nothing: it reaches the
// workbench only by messages to its parent, and takes messages only from its parent.
//
// The build bundles `frameMain` into one text that is the same for every frame, so that the
// workbench page's content security policy can allow exactly that text by its hash (frames inherit
// the page's policy as well as their own). What differs per document comes in the attribute
// `FRAME_CONFIG_ATTRIBUTE` of the script's own element.
import { parseJsonInSlices } from '../../common/jsonInSlices';
import { keyText } from '../base/keys';

export const FRAME_CONFIG_ATTRIBUTE = 'data-webview-frame';

/** What the workbench hands a frame with its document. */
export interface FrameConfig {
  /** the workbench's origin, the only one the frame posts to */
  origin: string;
  /** which of its panel's documents this is: a new html makes a new one */
  generation: number;
  /** the view's saved state as JSON text, or null */
  state: string | null;
  /** the key texts the workbench binds: their default action in the frame is prevented */
  keys: string[];
}

/** What a frame posts: a record whose `qapWebview` names its kind; view messages as JSON text. */
export type FrameMessage =
  | { qapWebview: 'loaded' }
  | { qapWebview: 'message'; text: string | undefined }
  | { qapWebview: 'state'; text: string | undefined }
  | { qapWebview: 'menu'; x: number; y: number; context: string }
  | { qapWebview: 'key'; press: { key: string; ctrlKey: boolean; shiftKey: boolean; altKey: boolean; metaKey: boolean } }
  | { qapWebview: 'pointer' }
  | { qapWebview: 'link'; href: string };

/** As posted: with the generation of the document that sent it. */
export type FramePost = FrameMessage & { generation: number };

/** What the workbench posts to a frame: a message for the view, or the state to keep in step. */
export type WorkbenchPost =
  | { qapWebview: 'message'; data: unknown }
  // A large message as its JSON text, read here in slices.
  | { qapWebview: 'message'; text: string }
  | { qapWebview: 'state'; text: string | undefined };

export function frameMain(): void {
  const script = document.currentScript;
  const config = JSON.parse(script?.getAttribute(FRAME_CONFIG_ATTRIBUTE) ?? 'null') as FrameConfig;
  script?.remove();
  const workbench = window.parent;
  const post = (message: FrameMessage) => workbench.postMessage({ ...message, generation: config.generation } satisfies FramePost, config.origin);

  const body = document.body;
  body.classList.add('vscode-dark');
  body.setAttribute('data-vscode-theme-kind', 'vscode-dark');
  body.setAttribute('data-vscode-theme-name', 'Dark Modern');

  // The frame's own copy of the state, so that getState answers at once.
  let state: string | undefined = config.state ?? undefined;
  const api = Object.freeze({
    postMessage(message: unknown): Promise<boolean> {
      post({ qapWebview: 'message', text: JSON.stringify(message) });
      return Promise.resolve(true);
    },
    getState(): unknown {
      return state === undefined ? undefined : JSON.parse(state);
    },
    setState<T>(value: T): T {
      // Nothing that JSON cannot write (undefined, a function) is stored: the state is cleared.
      state = JSON.stringify(value) as string | undefined;
      post({ qapWebview: 'state', text: state });
      return value;
    },
  });
  let acquired = false;
  Object.defineProperty(window, 'acquireVsCodeApi', {
    value() {
      if (acquired) throw new Error('An instance of the VS Code API has already been acquired');
      acquired = true;
      return api;
    },
  });

  // Only the workbench speaks to the view: messages from anywhere else (another view's frame can
  // name this one) never reach the view's listeners. The workbench's own come wrapped and are
  // handed on as the view expects them, the message being the event's data.
  let handingOn = false;
  const handOn = (data: unknown) => {
    handingOn = true;
    try {
      window.dispatchEvent(new MessageEvent('message', { data }));
    } finally {
      handingOn = false;
    }
  };
  // The message text being read, which later messages wait for.
  let reading: Promise<void> | undefined;
  window.addEventListener(
    'message',
    (event) => {
      if (handingOn) return;
      event.stopImmediatePropagation();
      if (event.source !== workbench) return;
      const envelope = event.data as { qapWebview?: unknown; data?: unknown; text?: unknown } | null;
      if (envelope?.qapWebview === 'message') {
        const { text, data } = envelope;
        if (typeof text !== 'string' && !reading) return handOn(data);
        const read: Promise<void> = (reading ?? Promise.resolve())
          .then(async () => {
            try {
              handOn(typeof text === 'string' ? await parseJsonInSlices(text) : data);
            } finally {
              if (reading === read) reading = undefined;
            }
          })
          .catch(() => {});
        reading = read;
      } else if (envelope?.qapWebview === 'state') {
        const text = (envelope as { text?: unknown }).text;
        state = typeof text === 'string' ? text : undefined;
      }
    },
    true,
  );
  window.addEventListener('load', () => post({ qapWebview: 'loaded' }));

  window.addEventListener(
    'contextmenu',
    (event) => {
      const target = event.target instanceof Element ? event.target : null;
      if (target?.closest('input, textarea')) return;
      event.preventDefault();
      const texts: string[] = [];
      for (let element = target; element; element = element.parentElement) {
        const text = element.getAttribute('data-vscode-context');
        if (text !== null) texts.push(text);
      }
      if (!texts.length) return;
      const context: Record<string, unknown> = {};
      for (const text of texts.reverse()) {
        try {
          const record = JSON.parse(text);
          if (record && typeof record === 'object' && !Array.isArray(record)) Object.assign(context, record);
        } catch {
          // skipped: the other records still make the menu
        }
      }
      post({ qapWebview: 'menu', x: event.clientX, y: event.clientY, context: JSON.stringify(context) });
    },
    true,
  );

  // The workbench runs its binding later, so the frame prevents the default of every bound key now.
  const bound = new Set(config.keys);
  window.addEventListener(
    'keydown',
    (event) => {
      if (!event.ctrlKey && !event.metaKey && event.key !== 'F1') return;
      const press = { key: event.key, ctrlKey: event.ctrlKey, shiftKey: event.shiftKey, altKey: event.altKey, metaKey: event.metaKey };
      if (bound.has(keyText(press))) event.preventDefault();
      post({ qapWebview: 'key', press });
    },
    true,
  );

  // A press in the view closes what is open in the workbench (a quick input, a menu).
  window.addEventListener('pointerdown', () => post({ qapWebview: 'pointer' }), true);

  // A web link in a view opens in the system's browser, as in the editor; the frame itself must
  // never navigate. Links the view handles itself (default prevented) are left to it.
  window.addEventListener('click', (event) => {
    const target = event.target instanceof Element ? event.target.closest('a[href]') : null;
    if (!target || event.defaultPrevented) return;
    event.preventDefault();
    const href = (target as HTMLAnchorElement).href;
    if (/^https?:\/\//i.test(href)) post({ qapWebview: 'link', href });
  });
}
