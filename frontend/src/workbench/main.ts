// The workbench script. The host runtime comes first: everything after it may talk to the host.
import './runtime/host';
import { activate } from '../extension/extension';
import { exposeForAutomation } from './automation';
import { usePathRules } from './base/paths';
import { Uri } from './base/uri';
import { registerBuiltinCommands, setUriParser } from './services/builtinCommands';
import { createExtensionContext, type ExtensionContext } from './services/extensionContext';
import { openSettingsPage } from './services/settingsPage';
import { loadSavedState } from './services/storedState';
import { installWebviewHooks } from './services/webviewPanels';
import { startWorkbench } from './startup';

registerBuiltinCommands();
setUriParser((text) => Uri.parse(text));
installWebviewHooks();

let context: ExtensionContext | undefined;
startWorkbench({
  loadStoredState(environment) {
    usePathRules(environment.platform);
    loadSavedState(environment.state);
    context = createExtensionContext(environment);
  },
  openSettingsPage,
  activateExtension: () => (context ? activate(context) : undefined),
});
exposeForAutomation();
