// Starting the project services, in their order: the open-view commands, the App Explorer with
// its watcher and commands, its search and the `qap.hasProject` key, the Portal account with the
// first login status check, the Portal tree, the run-the-app commands, and the panels'
// context-menu and export commands.
import * as vscode from 'vscode';
import { registerAppExplorer } from './appExplorer/explorer';
import { registerExplorerSearch } from './appExplorer/search';
import { openAppSecurity } from './modelPanels/appSecurityPanel';
import { openDocument } from './modelPanels/documentPanel';
import { openDomainModel } from './modelPanels/domainModelPanel';
import { openFlow } from './modelPanels/flowPanel';
import { openPage } from './modelPanels/pagePanel';
import { openSecurity } from './modelPanels/securityPanel';
import { registerExportCommands } from './export/exportCommands';
import { registerOpenViewCommand, type OpenView } from './openViews';
import { registerMenuCommands } from './panels/menuCommands';
import { checkLogin, registerPortalAccount } from './portal/account';
import { registerPortalTree } from './portal/portalTree';
import { openBoard } from './portalPanels/boardPanel';
import { openFeedback } from './portalPanels/feedbackPanel';
import { showPlans } from './portalPanels/plansPanel';
import { updateHasProject } from './projects';
import { registerRunAppCommands } from './runApp';

/** A command's caller gets nothing back from the panel it opened. */
const opening =
  (open: OpenView): OpenView =>
  async (...args) => {
    await open(...args);
  };

/** Each open-view command with the function it calls. */
export const OPEN_VIEW_COMMANDS: ReadonlyArray<readonly [string, OpenView]> = [
  ['qap.openDomainModel', (context, project, element) => openDomainModel(context, project, element)],
  ['qap.openMicroflow', (context, project, name) => openFlow(context, project, name)],
  ['qap.openPage', (context, project, name, kind) => openPage(context, project, name, kind)],
  ['qap.openDocument', (context, project, name, type) => openDocument(context, project, name, type)],
  ['qap.openSecurity', (context, project, module, role) => openSecurity(context, project, module, role)],
  ['qap.openAppSecurity', (context, project) => openAppSecurity(context, project)],
  ['qap.openBoard', (context, project, story) => openBoard(context, project, { tab: 'board', ...(story ? { story } : {}) })],
  ['qap.openEpics', (context, project, epic) => openBoard(context, project, { tab: 'epics', ...(epic ? { epic } : {}) })],
  ['qap.openFeedback', (context, project, uuid) => openFeedback(context, project, uuid)],
  ['qap.verifyPlan', (context, project, story) => showPlans(context, project, story)],
];

function logFailure(failure: unknown): void {
  console.error(failure);
}

export function activateProjectServices(context: vscode.ExtensionContext): void {
  for (const [id, open] of OPEN_VIEW_COMMANDS) registerOpenViewCommand(context, id, opening(open));

  registerAppExplorer(context);

  registerExplorerSearch(context);
  updateHasProject().catch(logFailure);
  context.subscriptions.push(vscode.workspace.onDidChangeWorkspaceFolders(() => updateHasProject().catch(logFailure)));

  registerPortalAccount(context);
  checkLogin(context).catch(logFailure);
  registerPortalTree(context);

  registerRunAppCommands(context);

  registerMenuCommands(context);
  registerExportCommands(context);
}
