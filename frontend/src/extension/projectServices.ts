// Starting the project services, in their order: the open-view commands, the App Explorer with
// its watcher and commands, its search and the `qap.hasProject` key, the Portal account with the
// first login status check, the Portal tree, and the run-the-app commands.
import * as vscode from 'vscode';
import { registerAppExplorer } from './appExplorer/explorer';
import { registerExplorerSearch } from './appExplorer/search';
import { registerOpenViewCommand, type OpenView } from './openViews';
import { checkLogin, registerPortalAccount } from './portal/account';
import { registerPortalTree } from './portal/portalTree';
import { updateHasProject } from './projects';
import { registerRunAppCommands } from './runApp';

/** The view panels register their open-view commands here, each with the function it calls. */
export const OPEN_VIEW_COMMANDS: ReadonlyArray<readonly [string, OpenView]> = [];

function logFailure(failure: unknown): void {
  console.error(failure);
}

export function activateProjectServices(context: vscode.ExtensionContext): void {
  for (const [id, open] of OPEN_VIEW_COMMANDS) registerOpenViewCommand(context, id, open);

  registerAppExplorer(context);

  registerExplorerSearch(context);
  updateHasProject().catch(logFailure);
  context.subscriptions.push(vscode.workspace.onDidChangeWorkspaceFolders(() => updateHasProject().catch(logFailure)));

  registerPortalAccount(context);
  checkLogin(context).catch(logFailure);
  registerPortalTree(context);

  registerRunAppCommands(context);
}
