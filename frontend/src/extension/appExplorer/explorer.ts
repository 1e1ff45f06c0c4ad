// The App Explorer (`qap.explorer`): the tree of the open folder's projects, read afresh on every
// expansion, and the triggers that read it again.
import * as vscode from 'vscode';
import { isIgnoredChange } from '../discovery';
import { findProjects, projectRowText, type Projects } from '../projects';
import { isErrorRecord } from '../qapRunner';
import { projectTree } from '../queries';
import { PROJECT_FILES_GLOB, watchProjectSaves } from '../refresh';
import { RowTreeProvider } from '../rowTree';
import { Collapsible, type Row } from '../rows';
import { withProject } from '../runContext';
import { explorerErrorRows, projectContentRows, type TreeAnswer } from './explorerRows';

async function projectContent(context: vscode.ExtensionContext, project: vscode.Uri): Promise<Row[]> {
  const answer = await withProject(context, project, projectTree);
  return isErrorRecord(answer) ? explorerErrorRows(answer) : projectContentRows(project, answer as TreeAnswer);
}

function projectRow(context: vscode.ExtensionContext, project: vscode.Uri, copy: boolean): Row {
  const { label, description } = projectRowText(project);
  return {
    id: project.fsPath,
    // A copy is told apart by where it lies, so its folder leads.
    label: copy ? description : label,
    description: copy ? label : description,
    icon: 'project',
    tooltip: project.fsPath,
    state: Collapsible.Collapsed,
    children: () => projectContent(context, project),
  };
}

export async function explorerRoots(context: vscode.ExtensionContext, projects: Projects): Promise<Row[]> {
  const { main, copies } = projects;
  const rows =
    main.length === 1 ? await projectContent(context, main[0]) : main.map((project) => projectRow(context, project, false));
  if (copies.length > 0) {
    const copyRows = copies.map((project) => projectRow(context, project, true));
    rows.push({
      label: 'Backups and copies',
      description: String(copies.length),
      icon: 'history',
      tooltip: 'Copies of the project in hidden folders, such as snapshots',
      state: Collapsible.Collapsed,
      children: () => Promise.resolve(copyRows),
    });
  }
  return rows;
}

export function registerAppExplorer(context: vscode.ExtensionContext): RowTreeProvider {
  const provider = new RowTreeProvider(async () => explorerRoots(context, await findProjects()));
  context.subscriptions.push(
    vscode.window.createTreeView('qap.explorer', { treeDataProvider: provider, showCollapseAll: true }),
    vscode.commands.registerCommand('qap.refreshExplorer', () => provider.refresh()),
    watchProjectSaves(PROJECT_FILES_GLOB, () => provider.refresh(), {
      ignore: (file) => isIgnoredChange(vscode.workspace.asRelativePath(file)),
    }),
    vscode.workspace.onDidChangeWorkspaceFolders(() => provider.refresh()),
    vscode.workspace.onDidChangeConfiguration((change) => {
      if (change.affectsConfiguration('qap.path') || change.affectsConfiguration('qap.korvanePath')) provider.refresh();
    }),
  );
  return provider;
}
