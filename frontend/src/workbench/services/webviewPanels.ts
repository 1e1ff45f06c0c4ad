// View panels: editor tabs that hold a frame with a page that the extension writes, and the
// workbench's side of the messages with the frames' scripts. A frame is sandboxed, so it shares
// nothing with the workbench page: it is known by its window alone, and whatever it says about
// itself counts for nothing.
import { EventEmitter } from '../base/event';
import { writeJsonInSlices } from '../base/jsonText';
import { pathRules } from '../base/paths';
import { Uri } from '../base/uri';
import { framePage } from '../base/webviewHtml';
import type { KeyPress } from '../base/keys';
import { ContextMenu } from '../browser/contextMenu';
import { el } from '../browser/dom';
import type { EditorTab } from '../browser/editors';
import { workbenchParts } from '../browser/layoutParts';
import { FRAME_CONFIG_ATTRIBUTE, type FrameConfig, type FramePost, type WorkbenchPost } from '../browser/webviewFrameScript';
import { hostEnvironment } from '../runtime/host';
import { openExternal } from './env';
import { boundKeyTexts, dispatchKey } from './keybindings';
import { contextMenuGroups, menuEntries } from './menus';
import { showErrorMessage } from './messages';

/** The frame script's text, bundled once by the build; the page's policy allows it by its hash. */
declare const WEBVIEW_FRAME_SCRIPT: string;

const TAB_ICONS: Readonly<Record<string, string>> = {
  'qap.domainModel': 'type-hierarchy',
  'qap.flow': 'server-process',
  'qap.page': 'browser',
  'qap.document': 'file-code',
  'qap.security': 'shield',
  'qap.appSecurity': 'shield',
  'qap.board': 'project',
  'qap.feedback': 'feedback',
  'qap.verify': 'checklist',
};

export function tabIcon(viewType: string): string {
  return Object.prototype.hasOwnProperty.call(TAB_ICONS, viewType) ? TAB_ICONS[viewType] : 'preview';
}

/** The address under which a frame loads a file: the program's `dist` files from the asset table, others through the file route. */
export function asWebviewUri(uri: Uri): Uri {
  const rules = pathRules();
  const dist = rules.join(hostEnvironment().exeDir, 'dist');
  const origin = window.location.origin;
  if (rules.isInside(dist, uri.fsPath)) {
    const relative = rules.relative(dist, uri.fsPath).split(rules.sep).map(encodeURIComponent).join('/');
    return Uri.parse(`${origin}/dist/${relative}`);
  }
  return Uri.parse(`${origin}/file?path=${encodeURIComponent(uri.fsPath)}`);
}

export interface WebviewOptions {
  enableScripts?: boolean;
  retainContextWhenHidden?: boolean;
  localResourceRoots?: readonly Uri[];
  [option: string]: unknown;
}

export class Webview {
  readonly frame: HTMLIFrameElement;
  /** Stored unchanged: scripts always run, hidden frames stay alive, resource roots are not enforced. */
  options: WebviewOptions;
  private page = '';
  /** the view's saved state as JSON text */
  state: string | undefined;
  /** which document the frame shows: each html makes the next; only its own "loaded" counts */
  private generation = 0;
  private loaded = false;
  private readonly queue: WorkbenchPost[] = [];
  /** The large message being written out, which later ones wait for. */
  private writing: Promise<void> | undefined;
  private readonly received = new EventEmitter<unknown>();
  readonly onDidReceiveMessage = this.received.event;

  constructor(
    readonly panelId: number,
    options: WebviewOptions | undefined,
  ) {
    this.options = { ...options };
    // Scripts only: an origin of its own, so the frame reaches neither this page nor the host.
    this.frame = el('iframe.webview', { title: 'View', sandbox: 'allow-scripts' });
  }

  get cspSource(): string {
    return window.location.origin;
  }

  get html(): string {
    return this.page;
  }

  /** A new document, handed its state and settings with its text so that getState answers at once. */
  set html(value: string) {
    this.page = String(value);
    this.generation += 1;
    this.loaded = false;
    const origin = window.location.origin;
    const settings: FrameConfig = { origin, generation: this.generation, state: this.state ?? null, keys: boundKeyTexts() };
    this.frame.srcdoc = framePage(this.page, origin, WEBVIEW_FRAME_SCRIPT, FRAME_CONFIG_ATTRIBUTE, JSON.stringify(settings));
  }

  /**
   * Posts a JSON copy of the message, at once if the page has loaded, else once it has. A large
   * message is written out in slices and crosses as its text, which the frame reads in slices:
   * a structured clone of a domain model of a few megabytes is one long task each way, on the
   * thread the window shares with its frames. Messages keep their order.
   */
  postMessage(message: unknown): Promise<boolean> {
    const written = writeJsonInSlices(message);
    const copy = (text: string | undefined): WorkbenchPost => ({ qapWebview: 'message', data: text === undefined ? undefined : JSON.parse(text) });
    if (written.done && !this.writing) {
      this.send(copy(written.text));
      return Promise.resolve(true);
    }
    const sent: Promise<void> = (this.writing ?? Promise.resolve()).then(async () => {
      try {
        if (written.done) this.send(copy(written.text));
        else this.send({ qapWebview: 'message', text: await written.text });
      } finally {
        if (this.writing === settled) this.writing = undefined;
      }
    });
    const settled = sent.catch(() => {});
    this.writing = settled;
    return sent.then(() => true);
  }

  asWebviewUri(uri: Uri): Uri {
    return asWebviewUri(uri);
  }

  /** What the frame's document said; `heardFromFrame` has made sure that it came from this frame. */
  heard(post: FramePost): void {
    switch (post.qapWebview) {
      case 'loaded':
        if (post.generation !== this.generation || this.loaded) return;
        this.loaded = true;
        for (const queued of this.queue.splice(0)) this.send(queued);
        return;
      case 'message': {
        const message = typeof post.text === 'string' ? readJson(post.text) : { value: undefined };
        if (message) this.received.fire(message.value);
        return;
      }
      case 'state':
        this.state = typeof post.text === 'string' ? post.text : undefined;
        // A document that a newer html replaced spoke last: the newer one keeps its copy in step.
        if (post.generation !== this.generation) this.send({ qapWebview: 'state', text: this.state });
        return;
    }
  }

  dispose(): void {
    this.received.dispose();
  }

  private send(post: WorkbenchPost): void {
    // The frame's origin is opaque, so it can only be named as "*"; its window is the one we made.
    if (this.loaded) this.frame.contentWindow?.postMessage(post, '*');
    else this.queue.push(post);
  }
}

export interface WebviewPanelViewStateChange {
  readonly webviewPanel: WebviewPanel;
}

const openPanels = new Map<number, WebviewPanel>();
let lastId = 0;

export class WebviewPanel {
  readonly webview: Webview;
  private readonly editor: EditorTab;
  private readonly disposed = new EventEmitter<void>();
  private readonly viewStateChanged = new EventEmitter<WebviewPanelViewStateChange>();
  readonly onDidDispose = this.disposed.event;
  readonly onDidChangeViewState = this.viewStateChanged.event;

  constructor(
    readonly viewType: string,
    title: string,
    options: WebviewOptions | undefined,
  ) {
    const id = ++lastId;
    this.webview = new Webview(id, options);
    openPanels.set(id, this);
    const editors = workbenchParts().editors;
    let stopWatching = () => {};
    this.editor = editors.openEditor(String(title), tabIcon(viewType), () => {
      openPanels.delete(id);
      stopWatching();
      this.disposed.fire();
      this.disposed.dispose();
      this.viewStateChanged.dispose();
      this.webview.dispose();
    });
    this.editor.pane.append(this.webview.frame);
    let wasActive = true;
    stopWatching = editors.onDidChangeActiveEditor(() => {
      if (this.editor.closed || this.editor.active === wasActive) return;
      wasActive = this.editor.active;
      this.viewStateChanged.fire({ webviewPanel: this });
    });
  }

  get title(): string {
    return this.editor.title;
  }

  set title(value: string) {
    this.editor.title = String(value);
    this.editor.tooltip = String(value);
  }

  /** Only one editor shows at a time, so a panel is visible exactly while it is active. */
  get active(): boolean {
    return this.editor.active;
  }

  get visible(): boolean {
    return this.editor.active;
  }

  reveal(): void {
    this.editor.reveal();
  }

  dispose(): void {
    this.editor.close();
  }
}

/** The show options are not used: a panel always opens as a new tab at the end and becomes active. */
export function createWebviewPanel(viewType: string, title: string, _showOptions?: unknown, options?: WebviewOptions): WebviewPanel {
  return new WebviewPanel(viewType, title, options);
}

export function openWebviewPanel(id: number): WebviewPanel | undefined {
  return openPanels.get(id);
}

/** The value of a JSON text; none for text that is not JSON, which only a frame gone wrong sends. */
function readJson(text: string): { value: unknown } | undefined {
  try {
    return { value: JSON.parse(text) };
  } catch {
    return undefined;
  }
}

function panelOfFrame(source: MessageEventSource | null): WebviewPanel | undefined {
  if (!source) return undefined;
  for (const panel of openPanels.values()) if (panel.webview.frame.contentWindow === source) return panel;
  return undefined;
}

function showViewMenu(panel: WebviewPanel, x: number, y: number, contextText: string): void {
  const parsed = readJson(contextText)?.value;
  if (!parsed || typeof parsed !== 'object' || Array.isArray(parsed)) return;
  const context = parsed as Record<string, unknown>;
  const entries = menuEntries('webview/context', { ...context, webviewId: panel.viewType });
  const frame = panel.webview.frame.getBoundingClientRect();
  ContextMenu.show(frame.left + x, frame.top + y, contextMenuGroups(entries, context));
}

/** Whatever is focused in the workbench loses the focus, so that its quick input or menu closes. */
function closeWorkbenchPopups(): void {
  const focused = document.activeElement as HTMLElement | null;
  if (focused && focused !== document.body && focused.tagName !== 'IFRAME') focused.blur();
}

function heardFromFrame(panel: WebviewPanel, post: FramePost): void {
  switch (post.qapWebview) {
    case 'menu':
      if (Number.isFinite(post.x) && Number.isFinite(post.y) && typeof post.context === 'string') showViewMenu(panel, post.x, post.y, post.context);
      return;
    case 'key': {
      const press = post.press ?? {};
      dispatchKey({
        key: String(press.key),
        ctrlKey: press.ctrlKey === true,
        shiftKey: press.shiftKey === true,
        altKey: press.altKey === true,
        metaKey: press.metaKey === true,
      });
      return;
    }
    case 'pointer':
      closeWorkbenchPopups();
      return;
    case 'link':
      if (typeof post.href === 'string' && /^https?:\/\//i.test(post.href)) {
        openExternal(post.href).catch((failure: unknown) => showErrorMessage(failure instanceof Error ? failure.message : String(failure)));
      }
      return;
    default:
      panel.webview.heard(post);
  }
}

/**
 * Listens to the view frames. A message counts only when it comes from the window of an open
 * panel's frame, whose document has an opaque origin; it then speaks for that panel alone, and for
 * nothing else whatever it holds. The function returned stops listening.
 */
export function installWebviewHooks(scope: Window = window): () => void {
  const listener = (event: MessageEvent) => {
    if (event.origin !== 'null') return;
    const panel = panelOfFrame(event.source);
    const post = event.data as FramePost | null;
    if (!panel || !post || typeof post !== 'object' || typeof post.qapWebview !== 'string') return;
    heardFromFrame(panel, post);
  };
  scope.addEventListener('message', listener);
  return () => scope.removeEventListener('message', listener);
}
