// The context-menu commands: each hands the right-clicked element's menu context to the active
// panel, and does nothing when no panel is open.
import * as vscode from 'vscode';
import { activePanel } from './activePanel';
import { MENU_ACTIONS } from './menuActions';

export function registerMenuCommands(context: vscode.ExtensionContext): void {
  for (const action of MENU_ACTIONS) {
    context.subscriptions.push(
      vscode.commands.registerCommand(`qap.menu.${action}`, (menuContext?: unknown) => {
        const given = menuContext && typeof menuContext === 'object' ? (menuContext as Record<string, unknown>) : {};
        return activePanel()?.menu(action, given);
      }),
    );
  }
}
