// Under WebDriver automation only, the end-to-end tests reach the workbench's services through
// `window.__qapWorkbench`. Any script of the page can already reach the host, so this adds no power;
// it only spares the tests from building every state through clicks.
import * as vscode from './api/vscode';
import { ContextMenu } from './browser/contextMenu';
import { workbenchParts } from './browser/layoutParts';
import { executeCommand, registerCommand } from './services/commands';
import { contextKeys } from './services/contextKeys';
import * as windowFunctions from './services/window';

export function exposeForAutomation(): void {
  if (!navigator.webdriver) return;
  Object.defineProperty(globalThis, '__qapWorkbench', {
    value: Object.freeze({
      executeCommand,
      registerCommand,
      setContext: (key: string, value: unknown) => contextKeys.set(key, value),
      contextMenu: ContextMenu,
      editors: () => workbenchParts().editors,
      window: windowFunctions,
      vscode,
    }),
  });
}
