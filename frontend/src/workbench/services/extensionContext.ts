// The record that the extension's activation receives.
import { pathRules } from '../base/paths';
import { Uri } from '../base/uri';
import type { HostEnvironmentRecord } from '../runtime/host';
import { globalMemento, workspaceMemento, type Memento } from './memento';

export interface SecretStorage {
  get(key: string): Promise<string | undefined>;
  store(key: string, value: string): Promise<void>;
  delete(key: string): Promise<void>;
}

export interface ExtensionContext {
  readonly subscriptions: { dispose(): unknown }[];
  readonly extensionPath: string;
  readonly extensionUri: Uri;
  readonly globalStorageUri: Uri;
  readonly globalStoragePath: string;
  readonly storageUri: Uri | undefined;
  readonly logUri: Uri;
  readonly extensionMode: number;
  readonly globalState: Memento;
  readonly workspaceState: Memento;
  readonly secrets: SecretStorage;
  asAbsolutePath(relativePath: string): string;
}

/** The folders are named, not created: whoever writes into them creates them. */
export function createExtensionContext(environment: HostEnvironmentRecord): ExtensionContext {
  const paths = pathRules();
  const globalStoragePath = paths.join(environment.storage, 'globalStorage');
  return {
    subscriptions: [],
    extensionPath: environment.exeDir,
    extensionUri: Uri.file(environment.exeDir),
    globalStorageUri: Uri.file(globalStoragePath),
    globalStoragePath,
    storageUri: undefined,
    logUri: Uri.file(paths.join(environment.storage, 'logs')),
    extensionMode: 1,
    globalState: globalMemento(),
    workspaceState: workspaceMemento(environment.folder ?? null),
    // Keeps nothing: the Portal token stays with qap.
    secrets: {
      get: () => Promise.resolve(undefined),
      store: () => Promise.resolve(),
      delete: () => Promise.resolve(),
    },
    asAbsolutePath: (relativePath) => paths.join(environment.exeDir, relativePath),
  };
}
