// Start-up of the workbench, step by step. What the settings, trees, panels and the extension
// add comes in through `StartupSeams`; a seam left out skips its step.
import { buildLayout } from './browser/layout';
import { showNotification } from './browser/notifications';
import { setStatusBarMessage } from './browser/statusBar';
import { hostEnvironment, type HostEnvironmentRecord } from './runtime/host';
import { failureMessage, registerCommand, runCommand } from './services/commands';
import { contextKeys } from './services/contextKeys';
import { installDocumentHandlers } from './services/documentHandlers';
import { showFolder } from './services/folderDisplay';
import { installManageButton } from './services/manage';

export interface StartupSeams {
  /** Loads savedState from the environment record and builds the extension context. */
  loadStoredState?(environment: HostEnvironmentRecord): void;
  /** Opens the settings page; registered as `workbench.action.openSettings`. */
  openSettingsPage?(): void;
  /** Calls the extension's activation function once, with the extension context. */
  activateExtension?(): unknown;
}

const VERSION_MESSAGE_MS = 4000;

export function startWorkbench(seams: StartupSeams = {}): void {
  const parts = buildLayout();
  installDocumentHandlers();
  installManageButton(parts.manageButton);

  let environment: HostEnvironmentRecord;
  try {
    environment = hostEnvironment();
  } catch (error) {
    // Without the record nothing else is drawn: the bare layout stays.
    console.error(failureMessage(error));
    return;
  }
  seams.loadStoredState?.(environment);
  const folder = environment.folder ?? null;
  showFolder(folder);

  if (seams.openSettingsPage) registerCommand('workbench.action.openSettings', seams.openSettingsPage);
  contextKeys.set('qap.caddyInstalled', false);

  if (seams.activateExtension) {
    const failed = (error: unknown) => showNotification('error', `The extension did not start: ${failureMessage(error)}`);
    try {
      const result = seams.activateExtension();
      // An activation that returns a promise may also fail later.
      if (result instanceof Promise) result.catch(failed);
    } catch (error) {
      failed(error);
    }
  }

  if (!folder) {
    void showNotification('info', 'Open the folder of a Mendix project to see its modules.', ['Open Folder']).then((label) => {
      if (label === 'Open Folder') runCommand('vscode.openFolder');
    });
  }
  setStatusBarMessage(environment.version, VERSION_MESSAGE_MS);
}
