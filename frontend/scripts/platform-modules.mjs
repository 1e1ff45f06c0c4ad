// The extension imports the interface as 'vscode' and its platform services under Node's names,
// as it would inside the editor; the bundler maps each name to the workbench's module.
import { join } from 'node:path';

const platformModules = {
  vscode: 'src/workbench/api/vscode.ts',
  fs: 'src/workbench/runtime/node/fs.ts',
  os: 'src/workbench/runtime/node/os.ts',
  crypto: 'src/workbench/runtime/node/crypto.ts',
  child_process: 'src/workbench/runtime/node/child_process.ts',
};

export function platformAliases(root) {
  return Object.fromEntries(Object.entries(platformModules).map(([name, file]) => [name, join(root, file)]));
}
