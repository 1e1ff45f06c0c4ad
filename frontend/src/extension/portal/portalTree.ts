// The Mendix Portal tree (`qap.portal`): per project its board, stories by sprint level, epics
// and open feedback, read again after every login status check; its badge counts open feedback.
import * as vscode from 'vscode';
import { findProjects, projectRowText } from '../projects';
import { isErrorRecord } from '../qapRunner';
import { allStories, epics, feedback } from '../queries';
import { RowTreeProvider } from '../rowTree';
import { Collapsible, type Row } from '../rows';
import { withProject } from '../runContext';
import { hasToken, knownLoginStatus, onDidCheckLogin } from './account';
import type { FeedbackItem } from '../../common/feedbackItem';
import { copyFeedbackPrompt } from './feedbackPrompt';
import { feedbackBadge, portalProjectRows, type Epic, type FeedbackRow, type Story } from './portalRows';

export class PortalTree {
  readonly provider = new RowTreeProvider(() => this.roots());
  /** Per project path, the open feedback read since the last refresh. */
  private readonly openFeedback = new Map<string, number>();
  private view: vscode.TreeView<Row> | undefined;

  constructor(private readonly context: vscode.ExtensionContext) {}

  attach(view: vscode.TreeView<Row>): void {
    this.view = view;
  }

  refresh(): void {
    this.openFeedback.clear();
    this.showBadge();
    this.provider.refresh();
  }

  private showBadge(): void {
    if (this.view) this.view.badge = feedbackBadge(this.openFeedback);
  }

  private async roots(): Promise<Row[]> {
    const status = await knownLoginStatus(this.context);
    if (!hasToken(status)) {
      this.openFeedback.clear();
      this.showBadge();
      return [];
    }
    const { main } = await findProjects();
    if (main.length === 1) return this.projectRows(main[0]);
    return main.map((project) => ({
      id: project.fsPath,
      ...projectRowText(project),
      icon: 'project',
      state: Collapsible.Collapsed,
      children: () => this.projectRows(project),
    }));
  }

  private async projectRows(project: vscode.Uri): Promise<Row[]> {
    const [stories, epicList, items] = await Promise.all([
      withProject(this.context, project, async (run) => ((await allStories(run)).stories as Story[] | undefined) ?? []),
      withProject(this.context, project, async (run) => ((await epics(run)) as Epic[] | undefined) ?? []),
      withProject(this.context, project, async (run) => ((await feedback(run)).items as FeedbackItem[] | undefined) ?? []),
    ]);
    if (!isErrorRecord(items)) {
      this.openFeedback.set(project.fsPath, items.length);
      this.showBadge();
    }
    return portalProjectRows(project, { stories, epics: epicList, feedback: items });
  }
}

export function registerPortalTree(context: vscode.ExtensionContext): PortalTree {
  const tree = new PortalTree(context);
  const view = vscode.window.createTreeView('qap.portal', { treeDataProvider: tree.provider, showCollapseAll: true });
  tree.attach(view);
  context.subscriptions.push(
    view,
    onDidCheckLogin(() => tree.refresh()),
    vscode.commands.registerCommand('qap.copyFeedbackPrompt', (row?: FeedbackRow) => {
      if (!row?.item?.uuid) return undefined;
      return copyFeedbackPrompt(context, row.project as vscode.Uri, row.item.uuid);
    }),
  );
  return tree;
}
