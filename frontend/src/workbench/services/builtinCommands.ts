// The commands that the workbench registers before the extension is activated.
import { reloadPage } from '../browser/page';
import { hostEnvironment, hostRequest } from '../runtime/host';
import { registerCommand } from './commands';
import { contextKeys } from './contextKeys';

/** What `vscode.open` needs of a URI. */
export interface OpenableUri {
  readonly scheme: string;
  readonly fsPath: string;
  toString(): string;
}

type UriParser = (text: string) => OpenableUri;
let parseUri: UriParser | undefined;

/** Seam for the workspace module: how `vscode.open` turns a text into a URI. */
export function setUriParser(parser: UriParser): void {
  parseUri = parser;
}

/** The open folder, from the environment record (none when there is no record). */
export function currentFolder(): string | null {
  try {
    return hostEnvironment().folder ?? null;
  } catch {
    return null;
  }
}

async function open(target: unknown): Promise<unknown> {
  let uri: OpenableUri;
  if (typeof target === 'string') {
    if (!parseUri) throw new Error(`Cannot open ${target}: addresses cannot be read here yet.`);
    uri = parseUri(target);
  } else if (target && typeof target === 'object' && typeof (target as OpenableUri).scheme === 'string') {
    uri = target as OpenableUri;
  } else {
    throw new Error('Nothing to open.');
  }
  if (uri.scheme === 'file') return hostRequest('openPath', { path: uri.fsPath });
  return hostRequest('openExternal', { url: uri.toString() });
}

async function openFolder(): Promise<void> {
  const folder = currentFolder();
  const picked = await hostRequest<string | null>('pickFolder', folder ? { start: folder } : {});
  // The host has already taken the picked folder as the one to open; the new page shows it.
  if (picked !== null && picked !== undefined) reloadPage();
}

export function registerBuiltinCommands(): void {
  registerCommand('setContext', (key: unknown, value: unknown) => contextKeys.set(String(key), value));
  registerCommand('vscode.open', open);
  registerCommand('vscode.openFolder', openFolder);
  registerCommand('workbench.action.reloadWindow', reloadPage);
}
