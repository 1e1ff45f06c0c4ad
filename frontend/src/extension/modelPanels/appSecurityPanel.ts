// The app security panel: the user roles of the app and the module roles each of them has, the
// security settings and the demo users.
import type * as vscode from 'vscode';
import { isErrorRecord } from '../qapRunner';
import { appSecurity } from '../queries';
import { withProject } from '../runContext';
import { BasePanel, type ViewMessage } from '../panels/basePanel';
import { PanelTable } from '../panels/panelTable';
import { appSecurityPage } from './securityMarkup';
import { APP_SECURITY_EDITS, receiveAppSecurityEdit } from '../security/appSecurityEdits';
import { ChangeQueue } from '../security/changeQueue';
import { openSecurity } from './securityPanel';
import { appSecurityMode } from './storedValues';

const open = new PanelTable<AppSecurityPanel>();

export class AppSecurityPanel extends BasePanel {
  editing = false;
  /** The changes asked for, written one after another. */
  readonly changes = new ChangeQueue();
  /** The last app security read, for the demo-user dialogs. */
  app: unknown;

  constructor(context: vscode.ExtensionContext, project: vscode.Uri) {
    super(context, project, {
      type: 'qap.appSecurity',
      title: 'App security',
      script: 'app-security-webview.js',
      page: appSecurityPage,
      onClose: () => open.remove(project, this),
    });
  }

  protected async receive(message: ViewMessage): Promise<void> {
    if (APP_SECURITY_EDITS.has(message.type)) return receiveAppSecurityEdit(this, message);
    switch (message.type) {
      case 'mode':
        appSecurityMode.store(this.context, message.mode);
        return;
      case 'openModule':
        if (typeof message.module === 'string') {
          openSecurity(this.context, this.project, message.module, typeof message.role === 'string' ? message.role : undefined);
        }
        return;
      default:
        await this.refresh();
    }
  }

  protected async read(): Promise<unknown> {
    const app = await withProject(this.context, this.project, appSecurity);
    if (isErrorRecord(app)) return app;
    this.app = app;
    return { type: 'appSecurity', app, mode: appSecurityMode.get(this.context), editing: this.editing };
  }
}

export function openAppSecurity(context: vscode.ExtensionContext, project: vscode.Uri): AppSecurityPanel {
  return open.openFor(project, () => new AppSecurityPanel(context, project));
}
