// The plans panel: the plans of .qap/plans checked against the model, and the archived ones. It
// reads again shortly after anything under .qap changes.
import type * as vscode from 'vscode';
import { isErrorRecord } from '../qapRunner';
import { archivedPlans, checkedPlans } from '../queries';
import { withProject } from '../runContext';
import { openElement } from '../modelPanels/openElement';
import { BasePanel, type ViewMessage } from '../panels/basePanel';
import { PanelTable } from '../panels/panelTable';
import { archiveFromView } from './planArchive';
import { plansPage } from './plansMarkup';
import { asPlanSelection, settleSelection, type PlanSelection } from './planSelection';

const open = new PanelTable<PlansPanel>();

const listOf = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);

export class PlansPanel extends BasePanel {
  /** The last checked plans. */
  plans: unknown[] = [];

  constructor(
    context: vscode.ExtensionContext,
    project: vscode.Uri,
    public selected: PlanSelection | null,
  ) {
    super(context, project, {
      type: 'qap.verify',
      title: 'Plans',
      script: 'verify-webview.js',
      page: plansPage,
      watchQap: true,
      onClose: () => open.remove(project, this),
    });
  }

  protected async receive(message: ViewMessage): Promise<void> {
    switch (message.type) {
      case 'select':
        this.selected = asPlanSelection(message.story, message.archived);
        return;
      case 'archive':
        await archiveFromView(this, typeof message.story === 'string' ? message.story : '');
        return;
      case 'open': {
        const ref = (message.ref ?? {}) as { kind?: unknown; name?: unknown };
        await openElement(this.context, this.project, ref.kind, ref.name);
        return;
      }
      default:
        await this.refresh();
    }
  }

  protected async read(): Promise<unknown> {
    const answer = await withProject(this.context, this.project, (run) => Promise.all([checkedPlans(run), archivedPlans(run)]));
    if (isErrorRecord(answer)) return answer;
    const [plans, archived] = answer.map(listOf);
    this.plans = plans;
    this.selected = settleSelection(plans, archived, this.selected);
    return { type: 'plans', plans, archived, selected: this.selected };
  }
}

/** Opens the plans panel; with a story, that plan is selected (and read again in an open panel). */
export function showPlans(context: vscode.ExtensionContext, project: vscode.Uri, story?: string): PlansPanel {
  const selection = asPlanSelection(story, false);
  return open.openFor(
    project,
    () => new PlansPanel(context, project, selection),
    (panel) => {
      if (!selection) return;
      panel.selected = selection;
      void panel.refresh();
    },
  );
}
