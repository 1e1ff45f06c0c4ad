// Edit mode of a security panel: off when the panel is made, on only after the user confirmed
// that changes go straight into the project. The view always hears the resulting state, so a
// dismissed question leaves its Edit button unpressed.
import * as vscode from 'vscode';
import { baseName } from '../paths';
import type { ChangeQueue } from './changeQueue';

/** What the edits need of a security panel. */
export interface EditablePanel {
  readonly context: vscode.ExtensionContext;
  readonly project: vscode.Uri;
  editing: boolean;
  readonly changes: ChangeQueue;
  post(message: unknown): void;
  /** Reads the panel again; settles once that read was posted. */
  refresh(): Promise<void>;
}

export const START_EDITING = 'Start editing';

const CONSEQUENCES =
  'there is no Save or Undo. Close the project in Studio Pro first, or it may overwrite these changes or report conflicts. Commit your work first, so you can see and undo what changed.';

/** The question before edit mode goes on, for the module security or the app security panel. */
export function editQuestion(kind: 'module' | 'app', project: vscode.Uri): { message: string; detail: string } {
  const file = baseName(project.fsPath);
  return kind === 'module'
    ? { message: `Edit access in ${file}?`, detail: `Each change you make is written straight to the project; ${CONSEQUENCES}` }
    : { message: `Edit the security of ${file}?`, detail: `Each change is written straight to the project; ${CONSEQUENCES}` };
}

export async function switchEditMode(panel: EditablePanel, kind: 'module' | 'app', on: boolean): Promise<void> {
  if (on && !panel.editing) {
    const { message, detail } = editQuestion(kind, panel.project);
    const answer = await vscode.window.showWarningMessage(message, { modal: true, detail }, START_EDITING);
    panel.editing = answer === START_EDITING;
  } else if (!on) {
    panel.editing = false;
  }
  panel.post({ type: 'editing', on: panel.editing });
}
