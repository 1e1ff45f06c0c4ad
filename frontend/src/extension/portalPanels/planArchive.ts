// Archiving a plan from the plans view: qap moves it to .qap/plans/archive. A plan with items
// still to do is archived only when the user says so, with --force.
import * as vscode from 'vscode';
import { escapeIconMarks } from '../iconMarks';
import { isErrorRecord } from '../qapRunner';
import { archivePlan } from '../queries';
import { withProject } from '../runContext';
import type { PlanSelection } from './planSelection';

/** What of the plans panel archiving uses. */
export interface ArchivingPanel {
  readonly context: vscode.ExtensionContext;
  readonly project: vscode.Uri;
  /** The last checked plans. */
  readonly plans: readonly unknown[];
  selected: PlanSelection | null;
  refresh(): Promise<void>;
}

/** Whether the last check found every item of the story's plan done; false for a plan it lacks. */
export function isComplete(plans: readonly unknown[], story: string): boolean {
  const plan = plans.find((each) => (each as { story?: unknown } | null)?.story === story) as { complete?: unknown } | undefined;
  return plan?.complete === true;
}

export async function archiveFromView(panel: ArchivingPanel, story: string): Promise<void> {
  if (story === '') return;
  const complete = isComplete(panel.plans, story);
  const button = complete ? 'Archive' : 'Archive anyway';
  const detail = complete
    ? 'The plan moves to .qap/plans/archive as it is. Commit it with the model.'
    : 'Not every item is done, so qap would refuse. Archive it anyway, with --force?';
  const choice = await vscode.window.showWarningMessage(`Archive the plan of ${story}?`, { modal: true, detail }, button);
  if (choice !== button) return;
  const outcome = await withProject(panel.context, panel.project, (run) => archivePlan(run, story, !complete));
  if (isErrorRecord(outcome)) {
    void vscode.window.showErrorMessage(`Could not archive ${escapeIconMarks(story)}: ${escapeIconMarks(outcome.message)}`);
    return;
  }
  panel.selected = { story, archived: true };
  await panel.refresh();
}
