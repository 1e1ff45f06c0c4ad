// Showing the plan that names an element: the only one at once, one of several by the user's
// choice, in the plans panel.
import * as vscode from 'vscode';
import type { ModelRef } from '../../common/references';
import { escapeIconMarks } from '../iconMarks';
import { plansNaming } from './overlays';

export const NO_PLAN = 'No plan names this element.';

export async function showPlan(project: vscode.Uri, plans: readonly unknown[], ref: ModelRef): Promise<void> {
  const naming = plansNaming(plans, ref);
  if (naming.length === 0) {
    void vscode.window.showInformationMessage(NO_PLAN);
    return;
  }
  let story = naming[0].story;
  if (naming.length > 1) {
    const picked = await vscode.window.showQuickPick(
      naming.map((plan) => ({ label: escapeIconMarks(plan.story), description: plan.title, story: plan.story })),
      { placeHolder: 'Which plan?' },
    );
    if (!picked || Array.isArray(picked)) return;
    story = (picked as { story: string }).story;
  }
  await vscode.commands.executeCommand('qap.verifyPlan', project, story);
}
