// What the model views keep between sessions: the domain model's choices per project (in the
// open folder's store), and the flow mode, the page layout switch and the app security mode
// (global). Values from a view are checked before they are stored.
import type * as vscode from 'vscode';

const choicesKey = (project: vscode.Uri) => `choices:${project.fsPath}`;

/** The domain model view's choices for the project, or none. */
export function storedChoices(context: vscode.ExtensionContext, project: vscode.Uri): unknown {
  return context.workspaceState.get<unknown>(choicesKey(project)) ?? null;
}

export function storeChoices(context: vscode.ExtensionContext, project: vscode.Uri, choices: unknown): void {
  if (choices === null || choices === undefined) void context.workspaceState.update(choicesKey(project), undefined);
  else if (typeof choices === 'object' && !Array.isArray(choices)) void context.workspaceState.update(choicesKey(project), choices);
}

/** A global text value that must be one of `allowed`; the first is the default. */
function choiceOf(key: string, allowed: readonly string[]) {
  return {
    get(context: vscode.ExtensionContext): string {
      const value = context.globalState.get<unknown>(key);
      return typeof value === 'string' && allowed.includes(value) ? value : allowed[0];
    },
    store(context: vscode.ExtensionContext, value: unknown): void {
      if (typeof value === 'string' && allowed.includes(value)) void context.globalState.update(key, value);
    },
  };
}

export const flowMode = choiceOf('flowMode', ['logic', 'details']);

export const appSecurityMode = choiceOf('appSecurityMode', ['grid', 'lanes', 'settings']);

export function storedShowLayout(context: vscode.ExtensionContext): boolean {
  return context.globalState.get<unknown>('showLayout') === true;
}

export function storeShowLayout(context: vscode.ExtensionContext, on: boolean): void {
  void context.globalState.update('showLayout', on);
}

