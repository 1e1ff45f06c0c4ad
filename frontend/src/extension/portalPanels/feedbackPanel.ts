// The feedback panel: what the app's users sent through its Feedback widget, as the Mendix Portal
// gathered it. Its view may load the items' files from the project's feedback files folder.
import type * as vscode from 'vscode';
import type { FeedbackItem } from '../../common/feedbackItem';
import { feedbackFilesFolder } from '../portal/feedbackPrompt';
import { isErrorRecord } from '../qapRunner';
import { feedback } from '../queries';
import { withProject } from '../runContext';
import { BasePanel, type ViewMessage } from '../panels/basePanel';
import { projectName } from '../panels/names';
import { PanelTable } from '../panels/panelTable';
import { feedbackPage } from './feedbackMarkup';
import { FEEDBACK_REQUESTS, receiveFeedbackRequest } from './feedbackRequests';
import { ShowWhenReady } from './showWhenReady';

const open = new PanelTable<FeedbackPanel>();

export class FeedbackPanel extends BasePanel {
  /** Whether closed items are read too. */
  all = false;
  /** The item to show, once the view has started. */
  readonly start = new ShowWhenReady<string>(this, (uuid) => ({ type: 'show', uuid }));
  /** Each item as last fetched with its files, by id. */
  readonly items = new Map<string, FeedbackItem>();
  readonly folder: vscode.Uri;

  constructor(context: vscode.ExtensionContext, project: vscode.Uri) {
    const folder = feedbackFilesFolder(context, project);
    super(context, project, {
      type: 'qap.feedback',
      title: `Feedback · ${projectName(project)}`,
      script: 'feedback-webview.js',
      page: feedbackPage,
      watch: false,
      roots: [folder],
      onClose: () => open.remove(project, this),
    });
    this.folder = folder;
  }

  protected async receive(message: ViewMessage): Promise<void> {
    if (FEEDBACK_REQUESTS.has(message.type)) return receiveFeedbackRequest(this, message);
    switch (message.type) {
      case 'ready':
        await this.start.start();
        return;
      case 'refresh':
        this.all = message.all === true;
        this.items.clear();
        await this.refresh();
        return;
      default:
        return;
    }
  }

  protected async read(): Promise<unknown> {
    const all = this.all;
    const answer = await withProject(this.context, this.project, (run) => feedback(run, all));
    if (isErrorRecord(answer)) return answer;
    return { type: 'feedback', app: answer.app ?? null, items: Array.isArray(answer.items) ? answer.items : [], all };
  }
}

export function openFeedback(context: vscode.ExtensionContext, project: vscode.Uri, uuid?: string): FeedbackPanel {
  const panel = open.openFor(project, () => new FeedbackPanel(context, project));
  if (uuid !== undefined && uuid !== '') panel.start.show(uuid);
  return panel;
}
