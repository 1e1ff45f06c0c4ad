// The board panel: the app's stories by status and its epics in the Mendix Portal. It reads only
// when asked (the project's saves do not change the Portal) and shows a story or epic once its
// view has started.
import type * as vscode from 'vscode';
import { isErrorRecord } from '../qapRunner';
import { allStories, epics, storyStatuses } from '../queries';
import { withProject } from '../runContext';
import { BasePanel, type ViewMessage } from '../panels/basePanel';
import { projectName } from '../panels/names';
import { PanelTable } from '../panels/panelTable';
import { boardPage } from './boardMarkup';
import { BOARD_REQUESTS, BoardChanges } from './boardChanges';
import { ShowWhenReady } from './showWhenReady';

const open = new PanelTable<BoardPanel>();

export interface BoardOptions {
  readonly tab: 'board' | 'epics';
  readonly story?: string;
  readonly epic?: string;
}

export class BoardPanel extends BasePanel {
  readonly start = new ShowWhenReady<BoardOptions>(this, (options) => ({ type: 'show', ...options }));
  /** Each story as last read or saved, by id. */
  readonly stories = new Map<string, unknown>();
  private readonly changes = new BoardChanges(this);

  constructor(context: vscode.ExtensionContext, project: vscode.Uri) {
    super(context, project, {
      type: 'qap.board',
      title: `Board · ${projectName(project)}`,
      script: 'board-webview.js',
      page: boardPage,
      watch: false,
      onClose: () => open.remove(project, this),
    });
  }

  protected async receive(message: ViewMessage): Promise<void> {
    if (BOARD_REQUESTS.has(message.type)) return this.changes.receive(message);
    switch (message.type) {
      case 'ready':
        await this.start.start();
        return;
      case 'refresh':
        await this.refresh();
        return;
      default:
        return;
    }
  }

  protected async read(): Promise<unknown> {
    const answer = await withProject(this.context, this.project, (run) => Promise.all([allStories(run), storyStatuses(run), epics(run)]));
    if (isErrorRecord(answer)) return answer;
    const [stories, statuses, epicList] = answer;
    const list = Array.isArray(stories.stories) ? stories.stories : [];
    this.stories.clear();
    for (const story of list) {
      const id = (story as { storyId?: unknown } | null)?.storyId;
      if (typeof id === 'string') this.stories.set(id, story);
    }
    return { type: 'board', app: stories.app ?? null, stories: list, statuses: statuses ?? [], epics: epicList ?? [] };
  }
}

export function openBoard(context: vscode.ExtensionContext, project: vscode.Uri, options: BoardOptions): BoardPanel {
  const panel = open.openFor(project, () => new BoardPanel(context, project));
  panel.start.show(options);
  return panel;
}
