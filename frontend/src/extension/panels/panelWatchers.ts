// What makes an open panel read again on its own: saves of its project, and changes under the
// project's .qap folder (plans and annotations).
import * as vscode from 'vscode';
import { baseName } from '../paths';
import { watchProjectSaves } from '../refresh';

/** A change under .qap is acted on this long after the last one. */
export const QAP_REFRESH_MS = 300;

/** The folder that holds the .mpr file. */
export function projectFolder(project: vscode.Uri): vscode.Uri {
  return vscode.Uri.joinPath(project, '..');
}

/**
 * The pattern of the .mpr file and mprcontents. The file name goes into a glob, so its glob
 * characters stand as "?" (any one character) and cannot widen or break the pattern.
 */
export function projectFilesPattern(project: vscode.Uri): vscode.RelativePattern {
  const name = baseName(project.fsPath).replace(/[*?{}[\],]/g, '?');
  return new vscode.RelativePattern(projectFolder(project), `{${name},mprcontents/**}`);
}

/** `onSaved` a second after a burst of saves, while `qap.refreshOnSave` is on. */
export function watchPanelProject(project: vscode.Uri, onSaved: () => void): vscode.Disposable {
  return watchProjectSaves(projectFilesPattern(project), onSaved);
}

/** `onChanged` 300 ms after a burst of changes under .qap, whatever the setting. */
export function watchQapFolder(project: vscode.Uri, onChanged: () => void): vscode.Disposable {
  return watchProjectSaves(new vscode.RelativePattern(projectFolder(project), '.qap/**'), onChanged, {
    delay: QAP_REFRESH_MS,
    followSetting: false,
  });
}
