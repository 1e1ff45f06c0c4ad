// The commands that run the app: in this application they only say where that is done.
import * as vscode from 'vscode';

const RUN_APP_COMMANDS = ['qap.runApp', 'qap.stopApp', 'qap.restartApp', 'qap.openApp', 'qap.appMenu', 'qap.localUrl', 'qap.openAsDemoUser'];

export const RUN_APP_ELSEWHERE =
  'Running the app is in the Korvane Companion extension for VS Code. Run it from Studio Pro, or open the project in VS Code.';

export function registerRunAppCommands(context: vscode.ExtensionContext): void {
  for (const id of RUN_APP_COMMANDS) {
    context.subscriptions.push(vscode.commands.registerCommand(id, () => void vscode.window.showInformationMessage(RUN_APP_ELSEWHERE)));
  }
}
