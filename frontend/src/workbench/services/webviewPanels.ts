// View panels: editor tabs that hold a frame with a page that the extension writes, and the
// hooks through which the frames' scripts reach the workbench.
import { EventEmitter } from '../base/event';
import { pathRules } from '../base/paths';
import { Uri } from '../base/uri';
import { framePage } from '../base/webviewHtml';
import type { KeyPress } from '../base/keys';
import { ContextMenu } from '../browser/contextMenu';
import { el } from '../browser/dom';
import type { EditorTab } from '../browser/editors';
import { workbenchParts } from '../browser/layoutParts';
import { frameScript } from '../browser/webviewFrameScript';
import { hostEnvironment } from '../runtime/host';
import { dispatchKey } from './keybindings';
import { contextMenuGroups, menuEntries } from './menus';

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
  private loaded = false;
  /** the frame's document when the last html was given; its own load does not count */
  private documentBefore: Document | null = null;
  private readonly queue: unknown[] = [];
  private readonly received = new EventEmitter<unknown>();
  readonly onDidReceiveMessage = this.received.event;

  constructor(
    readonly panelId: number,
    options: WebviewOptions | undefined,
  ) {
    this.options = { ...options };
    this.frame = el('iframe.webview', { title: 'View' });
    this.frame.addEventListener('load', () => this.onLoad());
  }

  /**
   * Only the load of the document last given counts: not the first blank page, nor a document
   * that a newer html replaced before it had loaded.
   */
  private onLoad(): void {
    const frameWindow = this.frame.contentWindow;
    if (this.loaded || !frameWindow || this.frame.contentDocument === this.documentBefore) return;
    if (frameWindow.location.href !== 'about:srcdoc') return;
    this.loaded = true;
    for (const message of this.queue.splice(0)) frameWindow.postMessage(message, '*');
  }

  get cspSource(): string {
    return window.location.origin;
  }

  get html(): string {
    return this.page;
  }

  set html(value: string) {
    this.page = String(value);
    this.documentBefore = this.frame.contentDocument;
    this.loaded = false;
    this.frame.srcdoc = framePage(this.page, window.location.origin, frameScript(this.panelId));
  }

  /** Posts a JSON copy of the message, at once if the page has loaded, else once it has. */
  postMessage(message: unknown): Promise<boolean> {
    const text = JSON.stringify(message);
    const copy = text === undefined ? undefined : JSON.parse(text);
    if (this.loaded) this.frame.contentWindow?.postMessage(copy, '*');
    else this.queue.push(copy);
    return Promise.resolve(true);
  }

  asWebviewUri(uri: Uri): Uri {
    return asWebviewUri(uri);
  }

  /** A message from the view script. */
  receive(message: unknown): void {
    this.received.fire(message);
  }

  dispose(): void {
    this.received.dispose();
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

function parsed(text: string): unknown {
  return JSON.parse(text);
}

/** The functions that the frame scripts call on the workbench's window. */
export function installWebviewHooks(scope: Record<string, unknown> = globalThis as unknown as Record<string, unknown>): void {
  scope.__qapWebview = (id: number, message: string) => {
    openPanels.get(id)?.webview.receive(parsed(message));
  };
  scope.__qapWebviewState = (id: number) => openPanels.get(id)?.webview.state;
  scope.__qapWebviewSetState = (id: number, state: string) => {
    const panel = openPanels.get(id);
    if (panel) panel.webview.state = String(state);
  };
  scope.__qapWebviewMenu = (id: number, x: number, y: number, contextText: string) => {
    const panel = openPanels.get(id);
    if (!panel) return;
    const context = parsed(contextText) as Record<string, unknown>;
    const entries = menuEntries('webview/context', { ...context, webviewId: panel.viewType });
    const frame = panel.webview.frame.getBoundingClientRect();
    ContextMenu.show(frame.left + x, frame.top + y, contextMenuGroups(entries, context));
  };
  scope.__qapWebviewKey = (press: KeyPress) => dispatchKey({ ...press });
}
