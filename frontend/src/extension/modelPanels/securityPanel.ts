// The module security panel: who may open pages and run flows, and the entities' access rules,
// with the module (and module role) to select once it has read.
import * as vscode from 'vscode';
import { isErrorRecord } from '../qapRunner';
import { moduleSecurity } from '../queries';
import { withProject } from '../runContext';
import { BasePanel, type ViewMessage } from '../panels/basePanel';
import { projectName } from '../panels/names';
import { PanelTable } from '../panels/panelTable';
import { openElement } from './openElement';
import { securityPage } from './securityMarkup';
import { ChangeQueue } from '../security/changeQueue';
import { MODULE_SECURITY_EDITS, receiveModuleSecurityEdit } from '../security/moduleSecurityEdits';

const open = new PanelTable<SecurityPanel>();

export class SecurityPanel extends BasePanel {
  editing = false;
  /** The changes asked for, written one after another. */
  readonly changes = new ChangeQueue();

  constructor(
    context: vscode.ExtensionContext,
    project: vscode.Uri,
    /** To select with the next read only. */
    public module: string | undefined,
    public role: string | undefined,
  ) {
    super(context, project, {
      type: 'qap.security',
      title: `Security · ${projectName(project)}`,
      script: 'security-webview.js',
      page: securityPage,
      onClose: () => open.remove(project, this),
    });
  }

  protected async receive(message: ViewMessage): Promise<void> {
    if (MODULE_SECURITY_EDITS.has(message.type)) return receiveModuleSecurityEdit(this, message);
    switch (message.type) {
      case 'open':
        await openElement(this.context, this.project, message.kind, message.name);
        return;
      case 'appSecurity':
        await vscode.commands.executeCommand('qap.openAppSecurity', this.project);
        return;
      default:
        await this.refresh();
    }
  }

  protected async read(): Promise<unknown> {
    const security = await withProject(this.context, this.project, moduleSecurity);
    if (isErrorRecord(security)) return security;
    const { module, role } = this;
    this.module = undefined;
    this.role = undefined;
    return { type: 'security', security, module: module ?? null, editing: this.editing, ...(role !== undefined ? { role } : {}) };
  }
}

export function openSecurity(context: vscode.ExtensionContext, project: vscode.Uri, module?: string, role?: string): SecurityPanel {
  const given = (text?: string) => (text !== undefined && text !== '' ? text : undefined);
  return open.openFor(
    project,
    () => new SecurityPanel(context, project, given(module), given(role)),
    (panel) => {
      if (given(module)) panel.post({ type: 'select', module, ...(given(role) ? { role } : {}) });
    },
  );
}
