// The host side of every view: the editor tab with its web view and page, the messages to and
// from the view script, the refresh loop, the watchers, the overlays of plans and annotations and
// the context-menu actions. Each panel type gives its options, `read` and `receive`.
import * as vscode from 'vscode';
import type { Drawing } from '../../common/drawing';
import { asModelRef, type ModelRef } from '../../common/references';
import { followDiagramPanel } from '../export/diagramPanels';
import { DrawingRequests } from '../export/drawingRequests';
import { escapeIconMarks } from '../iconMarks';
import { joinPath } from '../paths';
import { isErrorRecord } from '../qapRunner';
import { leave, makeActive, type MenuTarget } from './activePanel';
import { annotate } from './annotate';
import { runMenuAction, type MenuContext } from './menuActions';
import { documentTitle } from './names';
import { readOverlays, type OverlayData } from './overlays';
import { newNonce, type PageBuilder } from './pageTemplate';
import { watchPanelProject, watchQapFolder } from './panelWatchers';
import { RefreshLoop } from './refreshLoop';
import { showPlan } from './showPlan';
import { overlayShow, storeDetailsWidth, storeOverlayShow } from './storedValues';

export interface PanelOptions {
  /** The view type, `qap.` + the view. */
  readonly type: string;
  /** The first tab title. */
  readonly title: string;
  /** The view's script in the application's dist folder. */
  readonly script: string;
  readonly page: PageBuilder;
  /** Called once the panel is disposed. */
  readonly onClose: () => void;
  /** The panel shows plans and annotations. */
  readonly overlays?: boolean;
  /** The panel reads again when the project is saved (default true). */
  readonly watch?: boolean;
  /** The panel reads again when anything under .qap changes. */
  readonly watchQap?: boolean;
  /** Further folders the view may load files from. */
  readonly roots?: readonly vscode.Uri[];
}

/** A message from a view: a JSON object with a `type`. */
export type ViewMessage = Readonly<Record<string, unknown>> & { readonly type: string };

export const OVERLAY_PROBLEM = 'QAP could not read the plans and annotations: ';

/** VS Code's `ViewColumn.Active`; the workbench opens every panel as a new tab at the end anyway. */
const ACTIVE_COLUMN = -1;

/** The folder of the view scripts and their style sheet. */
export function resourceFolder(context: vscode.ExtensionContext): vscode.Uri {
  return vscode.Uri.file(joinPath(context.extensionPath, 'dist'));
}

export function asViewMessage(message: unknown): ViewMessage | undefined {
  if (!message || typeof message !== 'object' || Array.isArray(message)) return undefined;
  const type = (message as { type?: unknown }).type;
  return typeof type === 'string' ? (message as ViewMessage) : undefined;
}

export abstract class BasePanel implements MenuTarget {
  readonly panel: vscode.WebviewPanel;
  readonly overlays: boolean;
  lastOverlays: OverlayData | undefined;
  overlayProblem = '';
  private disposed = false;
  private readonly loop: RefreshLoop;
  private readonly watchers: vscode.Disposable[] = [];
  private readonly drawings = new DrawingRequests((message) => this.post(message));

  constructor(
    readonly context: vscode.ExtensionContext,
    readonly project: vscode.Uri,
    private readonly options: PanelOptions,
  ) {
    this.overlays = options.overlays ?? false;
    this.loop = new RefreshLoop({
      read: () => this.read(),
      post: (message) => this.post(message),
      posted: (result) => this.posted(result),
      afterwards: () => (this.overlays ? this.sendOverlays() : Promise.resolve()),
    });

    const resources = resourceFolder(context);
    this.panel = vscode.window.createWebviewPanel(options.type, options.title, ACTIVE_COLUMN, {
      enableScripts: true,
      retainContextWhenHidden: true,
      localResourceRoots: [resources, ...(options.roots ?? [])],
    });
    this.panel.webview.onDidReceiveMessage((message: unknown) => this.route(message));
    const webview = this.panel.webview;
    webview.html = options.page({
      csp: webview.cspSource,
      nonce: newNonce(),
      script: webview.asWebviewUri(vscode.Uri.joinPath(resources, options.script)).toString(),
      style: webview.asWebviewUri(vscode.Uri.joinPath(resources, 'webview.css')).toString(),
    });

    if (options.watch ?? true) this.watchers.push(watchPanelProject(project, () => void this.refresh()));
    if (this.overlays || options.watchQap) {
      this.watchers.push(watchQapFolder(project, () => void (options.watchQap ? this.refresh() : this.sendOverlays())));
    }

    makeActive(this);
    this.panel.onDidChangeViewState(() => {
      if (this.panel.active) makeActive(this);
    });
    this.panel.onDidDispose(() => this.disposeParts());
    followDiagramPanel(this);
  }

  /** The payload message, or an error record. */
  protected abstract read(): Promise<unknown>;

  /** Every message that the base panel does not handle itself. */
  protected abstract receive(message: ViewMessage): Promise<void>;

  /** Right after a read's result reached the view. */
  protected posted(_result: unknown): void {}

  reveal(): void {
    this.panel.reveal();
  }

  /** The tab title "<name> · <project name>" after a document was read; other answers keep it. */
  protected retitle(answer: unknown): void {
    const title = documentTitle((answer as { name?: unknown } | null | undefined)?.name, this.project);
    if (title) this.panel.title = title;
  }

  post(message: unknown): void {
    if (!this.disposed) void this.panel.webview.postMessage(message);
  }

  /** Reads and posts; settles once the read this request joined is done. */
  refresh(): Promise<void> {
    return this.disposed ? Promise.resolve() : this.loop.refresh();
  }

  /** The view's drawing for export, or the sentence why there is none. */
  drawing(): Promise<Drawing | string> {
    return this.drawings.request();
  }

  async menu(action: string, context: MenuContext): Promise<void> {
    await runMenuAction(this, action, context);
  }

  showPlan(ref: ModelRef): Promise<void> {
    return showPlan(this.project, this.lastOverlays?.plans ?? [], ref);
  }

  annotate(ref: ModelRef, label: string): Promise<void> {
    return annotate(
      {
        context: this.context,
        project: this.project,
        plans: this.lastOverlays?.plans ?? [],
        added: () => this.sendOverlays(),
      },
      ref,
      label,
    );
  }

  /** Reads the plans and annotations and posts them with the layers to show. */
  async sendOverlays(): Promise<void> {
    if (this.disposed) return;
    const lists = await readOverlays(this.context, this.project);
    if (isErrorRecord(lists)) {
      if (lists.message !== this.overlayProblem) void vscode.window.showWarningMessage(OVERLAY_PROBLEM + escapeIconMarks(lists.message));
      this.overlayProblem = lists.message;
    } else {
      this.overlayProblem = '';
    }
    const found = isErrorRecord(lists) ? { plans: [], annotations: [] } : lists;
    this.lastOverlays = { ...found, show: overlayShow(this.context) };
    this.post({ type: 'overlays', overlays: this.lastOverlays });
  }

  private async route(value: unknown): Promise<void> {
    const message = asViewMessage(value);
    if (!message || this.disposed) return;
    try {
      await this.handle(message);
    } catch (failure) {
      console.error(failure);
    }
  }

  private async handle(message: ViewMessage): Promise<void> {
    switch (message.type) {
      case 'addAnnotation': {
        const ref = asModelRef(message.ref);
        if (ref) await this.annotate(ref, typeof message.label === 'string' ? message.label : ref.name);
        return;
      }
      case 'openPlan':
        if (typeof message.story === 'string') await vscode.commands.executeCommand('qap.verifyPlan', this.project, message.story);
        return;
      case 'showOverlays': {
        const show = storeOverlayShow(this.context, message.show);
        if (this.lastOverlays) {
          this.lastOverlays = { ...this.lastOverlays, show };
          this.post({ type: 'overlays', overlays: this.lastOverlays });
        }
        return;
      }
      case 'width':
        storeDetailsWidth(this.context, message.width);
        return;
      case 'diagramPart':
        this.drawings.part(message);
        return;
      case 'diagram':
        this.drawings.answer(message);
        return;
      default:
        await this.receive(message);
    }
  }

  private disposeParts(): void {
    this.disposed = true;
    leave(this);
    this.drawings.close();
    for (const watcher of this.watchers.splice(0)) watcher.dispose();
    this.options.onClose();
  }
}
