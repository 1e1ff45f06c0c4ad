// An error record shown as an error message: with a button for its link, which opens the link's
// address outside the application.
import * as vscode from 'vscode';
import { escapeIconMarks } from './iconMarks';
import type { ErrorRecord } from './qapRunner';

export async function showErrorRecord(record: ErrorRecord): Promise<void> {
  if (!record.link) {
    await vscode.window.showErrorMessage(escapeIconMarks(record.message));
    return;
  }
  const chosen = await vscode.window.showErrorMessage(escapeIconMarks(record.message), record.link.text);
  if (chosen === record.link.text) await vscode.env.openExternal(vscode.Uri.parse(record.link.url));
}
