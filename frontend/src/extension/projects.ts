// The projects under the open folder as the workspace finds them, the choice of one when a command
// arrives without, and the `qap.hasProject` key that enables Ctrl+T.
import * as vscode from 'vscode';
import { arrangeProjects, isHiddenRelativePath, rowTextOf, type ProjectSet } from './discovery';

export type Projects = ProjectSet<vscode.Uri>;

export const NO_PROJECT = 'No Mendix project (.mpr) found. Open the folder of a Mendix project first.';

/** Every .mpr under the open folder, split into projects and copies; found afresh each time. */
export async function findProjects(): Promise<Projects> {
  const files = await vscode.workspace.findFiles('**/*.mpr', '**/{node_modules,deployment,.mendix-cache}/**');
  return arrangeProjects(
    files,
    (file) => file.fsPath,
    (file) => vscode.workspace.asRelativePath(file),
  );
}

/** Whether the file lies in a hidden folder of the open folder (a snapshot or backup). */
export function isInHiddenFolder(project: vscode.Uri): boolean {
  return isHiddenRelativePath(vscode.workspace.asRelativePath(project));
}

/** The file name, and its folder relative to the open folder ("" at the top). */
export function projectRowText(project: vscode.Uri): { label: string; description: string } {
  return rowTextOf(vscode.workspace.asRelativePath(project));
}

/** The project a command is about: the only one, or the user's choice among several. */
export async function pickProject(): Promise<vscode.Uri | undefined> {
  const { main } = await findProjects();
  if (main.length === 0) {
    void vscode.window.showErrorMessage(NO_PROJECT);
    return undefined;
  }
  if (main.length === 1) return main[0];
  const items = main.map((project) => ({ ...projectRowText(project), project }));
  const picked = (await vscode.window.showQuickPick(items, { placeHolder: 'Which Mendix project?' })) as (typeof items)[number] | undefined;
  return picked?.project;
}

/** Sets `qap.hasProject` from a fresh discovery. */
export async function updateHasProject(): Promise<void> {
  const { main } = await findProjects();
  await vscode.commands.executeCommand('setContext', 'qap.hasProject', main.length > 0);
}

/** A project given to a command as a URI or a path. */
export function asProject(value: unknown): vscode.Uri | undefined {
  if (value instanceof vscode.Uri) return value;
  if (typeof value === 'string' && value !== '') return vscode.Uri.file(value);
  return undefined;
}
