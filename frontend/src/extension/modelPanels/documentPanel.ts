// The document panel: a constant, scheduled event, task queue, Java or JavaScript action, JSON
// structure, import or export mapping, or published REST service.
import * as vscode from 'vscode';
import { DOCUMENT_KINDS } from '../appExplorer/nodeKinds';
import { isErrorRecord } from '../qapRunner';
import { modelDocument } from '../queries';
import { withProject } from '../runContext';
import { BasePanel, type ViewMessage } from '../panels/basePanel';
import { withoutModule } from '../panels/names';
import { PanelTable } from '../panels/panelTable';
import { documentPage } from './documentMarkup';
import { FallbackTarget } from './fallbackTarget';
import { followLink } from './openElement';

export const NOT_A_DOCUMENT = 'Open a constant, action, JSON structure or mapping from the QAP App Explorer.';

const open = new PanelTable<DocumentPanel>();

export interface DocumentRef {
  readonly name: string;
  /** One of the document kinds. */
  readonly type: string;
}

export function asDocumentRef(value: unknown): DocumentRef | undefined {
  const { name, type } = (value ?? {}) as { name?: unknown; type?: unknown };
  if (typeof name !== 'string' || name === '' || typeof type !== 'string' || !DOCUMENT_KINDS.includes(type)) return undefined;
  return { name, type };
}

export class DocumentPanel extends BasePanel {
  /** What it should show, and what it showed last. */
  readonly ref: FallbackTarget<DocumentRef>;

  constructor(context: vscode.ExtensionContext, project: vscode.Uri, target: DocumentRef) {
    super(context, project, {
      type: 'qap.document',
      title: withoutModule(target.name),
      script: 'doc-webview.js',
      page: documentPage,
      onClose: () => open.remove(project, this),
    });
    this.ref = new FallbackTarget(target);
  }

  protected async receive(message: ViewMessage): Promise<void> {
    if (await followLink(this.context, this.project, message)) return;
    switch (message.type) {
      case 'open':
        this.ref.current = asDocumentRef(message.ref) ?? this.ref.current;
        await this.refresh();
        return;
      default:
        await this.refresh();
    }
  }

  protected async read(): Promise<unknown> {
    const answer = await this.ref.read((ref) => withProject(this.context, this.project, (run) => modelDocument(run, ref.name, ref.type)));
    if (isErrorRecord(answer)) return answer;
    this.retitle(answer);
    return { type: 'document', document: answer ?? null };
  }
}

/** Only the nine document kinds open here; anything else gets a pointer to the App Explorer. */
export function openDocument(context: vscode.ExtensionContext, project: vscode.Uri, name?: string, type?: string): DocumentPanel | undefined {
  const target = asDocumentRef({ name, type });
  if (!target) {
    void vscode.window.showInformationMessage(NOT_A_DOCUMENT);
    return undefined;
  }
  return open.openFor(
    project,
    () => new DocumentPanel(context, project, target),
    (panel) => panel.post({ type: 'goTo', ref: target }),
  );
}
