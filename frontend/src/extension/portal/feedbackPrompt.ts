// Reading one feedback item with its files, and "Copy Fix Prompt for AI", which puts a prompt for
// an AI coding assistant on the clipboard.
import * as vscode from 'vscode';
import { escapeIconMarks } from '../iconMarks';
import { PROGRESS_IN_WINDOW } from '../progress';
import { isErrorRecord, type ErrorRecord } from '../qapRunner';
import { feedbackItem } from '../queries';
import { findQap, withProject } from '../runContext';
import { sha256Hex } from '../runtime';
import { present, type FeedbackItem } from '../../common/feedbackItem';
import { fixPrompt } from './fixPrompt';

/** Where qap puts a project's feedback files: a folder per project under the global storage. */
export function feedbackFilesFolder(context: vscode.ExtensionContext, project: vscode.Uri): vscode.Uri {
  return vscode.Uri.joinPath(context.globalStorageUri, 'feedback', sha256Hex(project.fsPath).slice(0, 16));
}

export function readFeedbackItem(context: vscode.ExtensionContext, project: vscode.Uri, itemId: string): Promise<FeedbackItem | ErrorRecord> {
  const folder = feedbackFilesFolder(context, project).fsPath;
  return withProject(context, project, (run) => feedbackItem(run, itemId, folder) as Promise<FeedbackItem>);
}

export async function copyFeedbackPrompt(context: vscode.ExtensionContext, project: vscode.Uri, itemId: string): Promise<void> {
  const qap = findQap(context) ?? 'qap';
  const item = await vscode.window.withProgress({ location: PROGRESS_IN_WINDOW, title: 'Reading the feedback item…' }, () =>
    readFeedbackItem(context, project, itemId),
  );
  if (isErrorRecord(item)) {
    void vscode.window.showErrorMessage(`Could not read the feedback item: ${escapeIconMarks(item.message)}`);
    return;
  }
  await vscode.env.clipboard.writeText(fixPrompt(project.fsPath, qap, item));
  const reference = present(item.displayId) ? item.displayId : itemId;
  void vscode.window.showInformationMessage(`Copied a prompt for feedback item ${escapeIconMarks(String(reference))}. Paste it into Claude Code to have it handled.`);
}
