// Registering a command that opens a view for a project: each receives a project file (asked
// for when missing) and up to two texts.
import * as vscode from 'vscode';
import { asProject, pickProject } from './projects';

export type OpenView = (context: vscode.ExtensionContext, project: vscode.Uri, text1?: string, text2?: string) => unknown;

/**
 * Registers `id` so that it calls `open` with the project, then the texts when the first is a
 * text; without a project, the user picks one (or the command ends).
 */
export function registerOpenViewCommand(context: vscode.ExtensionContext, id: string, open: OpenView): vscode.Disposable {
  const registration = vscode.commands.registerCommand(id, async (project?: unknown, text1?: unknown, text2?: unknown) => {
    const target = asProject(project) ?? (await pickProject());
    if (!target) return undefined;
    if (typeof text1 === 'string') return open(context, target, text1, typeof text2 === 'string' ? text2 : undefined);
    return open(context, target);
  });
  context.subscriptions.push(registration);
  return registration;
}
