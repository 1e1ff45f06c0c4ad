// The settings the project services read. Each is read when it is needed, so a change applies to
// the next run without a restart.
import * as vscode from 'vscode';

function qap(): vscode.WorkspaceConfiguration {
  return vscode.workspace.getConfiguration('qap');
}

/** `qap.path`: the helper program, or empty for the one found beside the application. */
export function qapPathSetting(): string {
  return String(qap().get('path', '') ?? '');
}

/** `qap.korvanePath`: the korvane program, or empty for the one on the PATH. */
export function korvanePathSetting(): string {
  return String(qap().get('korvanePath', '') ?? '');
}

/** `qap.refreshOnSave`: whether saves of the project make trees and panels read it again. */
export function refreshOnSave(): boolean {
  return qap().get<unknown>('refreshOnSave', true) !== false;
}

/** `qap.flowLayout`: the layout a flow view starts with, "auto" or "studio-pro". */
export function flowLayoutSetting(): string {
  return qap().get<unknown>('flowLayout', 'auto') === 'studio-pro' ? 'studio-pro' : 'auto';
}
