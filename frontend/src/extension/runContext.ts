// How every panel, tree and command reaches qap for one project: locate the program from the
// settings, build the run context, and turn any failure into an error record.
import type * as vscode from 'vscode';
import { joinPath } from './paths';
import { errorRecord, failureRecord, locateQap, MISSING_QAP, type ErrorRecord, type RunContext } from './qapRunner';
import { korvanePathSetting, qapPathSetting } from './settings';

/** The `bin` folder beside the application's program. */
export function toolsFolder(context: vscode.ExtensionContext): string {
  return joinPath(context.extensionPath, 'bin');
}

/** The helper program by the setting `qap.path` and the candidates the host found, or none. */
export function findQap(context: vscode.ExtensionContext): string | undefined {
  return locateQap(qapPathSetting(), toolsFolder(context));
}

/** Runs the operation for the project; gives its value, or an error record. */
export async function withProject<T>(
  context: vscode.ExtensionContext,
  project: vscode.Uri,
  operation: (run: RunContext) => Promise<T>,
): Promise<T | ErrorRecord> {
  const qap = findQap(context);
  if (!qap) return errorRecord(MISSING_QAP);
  try {
    return await operation({ qap, korvane: korvanePathSetting(), project: project.fsPath });
  } catch (failure) {
    return failureRecord(failure);
  }
}
