// The Manage button's menu and the About dialog.
import { ContextMenu } from '../browser/contextMenu';
import { showDialog } from '../browser/dialog';
import { reloadPage } from '../browser/page';
import { manifest } from '../contrib/manifest';
import { runCommand } from './commands';
import { openCommandPalette } from './palette';

export const ABOUT_TEXT = 'The App Explorer, Mendix Portal and diagrams of the Korvane Companion extension, as a desktop app.';

export function showAbout(): Promise<string | undefined> {
  return showDialog('info', manifest.displayName, `Version ${manifest.version}\n${ABOUT_TEXT}`, []);
}

/** Opens the menu beside the button, no lower than the button's top. */
export function openManageMenu(button: HTMLElement, pointerY: number): void {
  const rect = button.getBoundingClientRect();
  ContextMenu.show(rect.right + 2, Math.min(pointerY, rect.top), [
    [
      { label: 'Command Palette...', keys: 'Ctrl+Shift+P', run: openCommandPalette },
      { label: 'Settings', keys: 'Ctrl+,', run: () => runCommand('workbench.action.openSettings') },
    ],
    [
      { label: 'Open Folder...', keys: 'Ctrl+O', run: () => runCommand('vscode.openFolder') },
      { label: 'Reload Window', keys: 'Ctrl+R', run: reloadPage },
    ],
    [{ label: `About ${manifest.displayName}`, run: () => void showAbout() }],
  ]);
}

export function installManageButton(button: HTMLElement): void {
  button.addEventListener('click', (event) => openManageMenu(button, event.clientY));
}
