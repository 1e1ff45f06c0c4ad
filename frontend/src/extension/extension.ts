// The extension's entry point. The workbench calls `activate` once at start-up with the extension
// context; the project services (the qap runner, project discovery, the App Explorer and the
// Portal tree) register their commands, views and watchers here and put every disposable into
// `context.subscriptions`. There is no deactivation.
import type * as vscode from 'vscode';
import { activateProjectServices } from './projectServices';

export function activate(context: vscode.ExtensionContext): void {
  activateProjectServices(context);
}
