// Reading again when Studio Pro saves the project: a file-system watcher whose changes, when
// `qap.refreshOnSave` is on at the time they arrive, restart a timer; the reader runs when the
// changes have stopped for the delay.
import * as vscode from 'vscode';
import { refreshOnSave } from './settings';

/** The delay after the last change of a save before the views read again. */
export const SAVE_REFRESH_MS = 1000;

/** The files a save of a project touches. */
export const PROJECT_FILES_GLOB = '**/{*.mpr,mprcontents/**}';

export interface SaveWatchOptions {
  /** Changes for which this gives true are left alone. */
  readonly ignore?: (file: vscode.Uri) => boolean;
  readonly delay?: number;
  /** false: every change counts, whatever `qap.refreshOnSave` says (default true). */
  readonly followSetting?: boolean;
}

/** Calls the listener for every creation, change and deletion of a file matching the pattern. */
export function onProjectFileEvents(pattern: vscode.GlobPattern, listener: (file: vscode.Uri) => void): vscode.Disposable {
  const watcher = vscode.workspace.createFileSystemWatcher(pattern);
  const listeners = [watcher.onDidCreate(listener), watcher.onDidChange(listener), watcher.onDidDelete(listener)];
  return new vscode.Disposable(() => {
    for (const each of listeners) each.dispose();
    watcher.dispose();
  });
}

/** Calls `onSaved` once per burst of changes, `delay` after the last. */
export function watchProjectSaves(pattern: vscode.GlobPattern, onSaved: () => void, options: SaveWatchOptions = {}): vscode.Disposable {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const events = onProjectFileEvents(pattern, (file) => {
    if ((options.followSetting !== false && !refreshOnSave()) || options.ignore?.(file)) return;
    if (timer !== undefined) clearTimeout(timer);
    timer = setTimeout(() => {
      timer = undefined;
      onSaved();
    }, options.delay ?? SAVE_REFRESH_MS);
  });
  return new vscode.Disposable(() => {
    if (timer !== undefined) clearTimeout(timer);
    events.dispose();
  });
}
