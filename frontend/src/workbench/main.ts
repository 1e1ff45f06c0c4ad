// The workbench script. The host runtime comes first: everything after it may talk to the host.
import './runtime/host';
import { exposeForAutomation } from './automation';
import { registerBuiltinCommands } from './services/builtinCommands';
import { startWorkbench } from './startup';

registerBuiltinCommands();
// Seams still open: stored state and the extension context, the settings page, the extension's
// activation. Until they are given, start-up skips those steps.
startWorkbench({});
exposeForAutomation();
