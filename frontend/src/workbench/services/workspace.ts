// The `workspace` members that deal with the open folder and its files.
import { EventEmitter, type Event } from '../base/event';
import { globToRegExp } from '../base/glob';
import { Disposable } from '../base/lifecycle';
import { pathRules } from '../base/paths';
import { RelativePattern, Uri } from '../base/uri';
import { hostRequest, onHostEvent } from '../runtime/host';
import { currentFolder } from './builtinCommands';

export interface WorkspaceFolder {
  readonly uri: Uri;
  readonly name: string;
  readonly index: number;
}

export type GlobPattern = string | RelativePattern;

/** Folders that the host's file search never enters. */
export const FIND_FILES_SKIP = ['node_modules', 'deployment', '.mendix-cache', '.git'];

export function workspaceFolders(): WorkspaceFolder[] | undefined {
  const folder = currentFolder();
  return folder ? [{ uri: Uri.file(folder), name: pathRules().basename(folder), index: 0 }] : undefined;
}

export function workspaceName(): string | undefined {
  const folder = currentFolder();
  return folder ? pathRules().basename(folder) : undefined;
}

/** ".mpr" from "**\/*.mpr"; "" (all files) when the glob does not end in a plain extension. */
export function extensionOfGlob(glob: string): string {
  return /\*(\.[A-Za-z0-9_-]+)$/.exec(glob)?.[1] ?? '';
}

/** The files under the folder whose names end as the glob does. The exclusion and limit are not used. */
export async function findFiles(include: GlobPattern, _exclude?: unknown, _maxResults?: number): Promise<Uri[]> {
  const root = include instanceof RelativePattern ? include.baseUri.fsPath : currentFolder();
  if (!root) return [];
  const glob = include instanceof RelativePattern ? include.pattern : String(include);
  const paths = await hostRequest<string[]>('findFiles', { root, extension: extensionOfGlob(glob), skip: FIND_FILES_SKIP });
  return (paths ?? []).map((path) => Uri.file(path));
}

export interface FileSystemWatcher {
  readonly onDidCreate: Event<Uri>;
  readonly onDidChange: Event<Uri>;
  readonly onDidDelete: Event<Uri>;
  dispose(): void;
}

interface FsEvent {
  path: string;
  kind: string;
}

/** The path relative to the base written with "/", if it lies inside the base and the glob matches it. */
export function watchedPath(base: string, path: string, glob: RegExp): string | undefined {
  const rules = pathRules();
  if (!rules.isInside(base, path)) return undefined;
  let relative = rules.relative(base, path);
  if (rules.sep === '\\') relative = relative.replace(/\\/g, '/');
  return glob.test(relative) ? relative : undefined;
}

/** Picks the host's file events below a folder that match a glob. */
export function createFileSystemWatcher(
  pattern: GlobPattern,
  ignoreCreateEvents = false,
  ignoreChangeEvents = false,
  ignoreDeleteEvents = false,
): FileSystemWatcher {
  const created = new EventEmitter<Uri>();
  const changed = new EventEmitter<Uri>();
  const deleted = new EventEmitter<Uri>();
  const glob = globToRegExp(pattern instanceof RelativePattern ? pattern.pattern : String(pattern));
  const base = () => (pattern instanceof RelativePattern ? pattern.baseUri.fsPath : currentFolder());

  const stop = onHostEvent('fs', (payload) => {
    const { path, kind } = (payload ?? {}) as Partial<FsEvent>;
    const folder = base();
    if (!folder || typeof path !== 'string' || watchedPath(folder, path, glob) === undefined) return;
    if (kind === 'create') {
      if (!ignoreCreateEvents) created.fire(Uri.file(path));
    } else if (kind === 'delete') {
      if (!ignoreDeleteEvents) deleted.fire(Uri.file(path));
    } else if (!ignoreChangeEvents) {
      changed.fire(Uri.file(path));
    }
  });
  return {
    onDidCreate: created.event,
    onDidChange: changed.event,
    onDidDelete: deleted.event,
    dispose() {
      stop();
      created.dispose();
      changed.dispose();
      deleted.dispose();
    },
  };
}

/** The path relative to the folder with "/" separators; a path outside it comes back unchanged. */
export function asRelativePath(pathOrUri: string | Uri, includeWorkspaceFolder = false): string {
  const text = typeof pathOrUri === 'string' ? pathOrUri : pathOrUri.fsPath;
  const folder = currentFolder();
  if (!folder) return text;
  const rules = pathRules();
  if (!rules.isInside(folder, text) && !rules.same(folder, text)) return text;
  let relative = rules.relative(folder, text);
  if (rules.sep === '\\') relative = relative.replace(/\\/g, '/');
  return includeWorkspaceFolder ? `${pathRules().basename(folder)}/${relative}` : relative;
}

/** Opens a file that the app saved with the program the system gives it; others are refused by the host. */
export async function openTextDocument(target: Uri | string): Promise<{ uri: Uri }> {
  const uri = typeof target === 'string' ? Uri.file(target) : target;
  await hostRequest('openPath', { path: uri.fsPath });
  return { uri };
}

const neverFired = new EventEmitter<unknown>();
/** A new folder reloads the page instead. */
export const onDidChangeWorkspaceFolders: Event<unknown> = neverFired.event;

export function registerTextDocumentContentProvider(_scheme: string, _provider: unknown): Disposable {
  return new Disposable(() => {});
}
