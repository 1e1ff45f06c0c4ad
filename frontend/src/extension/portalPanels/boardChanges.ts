// What the board view asks of its panel beyond reading: a story's detail, changes to stories and
// epics (queued, one at a time), and opening a story's page in the Portal.
import * as vscode from 'vscode';
import { escapeIconMarks } from '../iconMarks';
import { isErrorRecord, type ErrorRecord, type RunContext } from '../qapRunner';
import { changeEpic, changeStory, createEpic, createStory, deleteEpic, story, type EpicAnswer } from '../queries';
import { withProject } from '../runContext';
import { epicFieldsOf, newStoryOf, portalId, storyChangeOf } from './boardRequests';
import { ChangeQueue } from './changeQueue';

/** What of the board panel its requests use. */
export interface BoardHost {
  readonly context: vscode.ExtensionContext;
  readonly project: vscode.Uri;
  /** Each story as last read or saved, by id. */
  readonly stories: Map<string, unknown>;
  post(message: unknown): void;
  refresh(): Promise<void>;
}

export const BOARD_REQUESTS: ReadonlySet<string> = new Set(['openUrl', 'openStory', 'changeStory', 'createStory', 'createEpic', 'changeEpic', 'deleteEpic']);

type Message = Readonly<Record<string, unknown>> & { readonly type: string };

const refreshPortal = () => vscode.commands.executeCommand('qap.refreshPortal');

const storyIdOf = (value: unknown): string | undefined => portalId((value as { storyId?: unknown } | null | undefined)?.storyId);

const said = (answer: { readonly message?: unknown }): string | undefined =>
  typeof answer.message === 'string' && answer.message !== '' ? answer.message : undefined;

export class BoardChanges {
  private readonly queue = new ChangeQueue();

  constructor(private readonly panel: BoardHost) {}

  receive(message: Message): Promise<void> {
    switch (message.type) {
      case 'openUrl':
        return this.openUrl(message.url);
      case 'openStory':
        return this.openStory(message.storyId);
      case 'changeStory':
        return this.changeStory(message.storyId, message.change);
      case 'createStory':
        return this.createStory(message.story);
      case 'createEpic': {
        const { name, objective } = epicFieldsOf(message);
        if (!name) return this.cannot('create the epic');
        return this.queue.add(() => this.epicChange('create the epic', (run) => createEpic(run, name, objective)));
      }
      case 'changeEpic': {
        const epicId = portalId(message.epicId);
        const change = epicFieldsOf(message.change);
        if (!epicId || (change.name === undefined && change.objective === undefined)) return this.cannot('change the epic');
        return this.queue.add(() => this.epicChange('change the epic', (run) => changeEpic(run, epicId, change)));
      }
      case 'deleteEpic':
        return this.deleteEpic(message.epicId, message.name);
      default:
        return Promise.resolve();
    }
  }

  private run<T>(operation: (run: RunContext) => Promise<T>): Promise<T | ErrorRecord> {
    return withProject(this.panel.context, this.panel.project, operation);
  }

  /** Only secure web addresses leave the application. */
  private async openUrl(url: unknown): Promise<void> {
    if (typeof url === 'string' && url.startsWith('https://')) await vscode.env.openExternal(vscode.Uri.parse(url));
  }

  private async openStory(value: unknown): Promise<void> {
    const storyId = portalId(value);
    if (!storyId) return;
    const answer = await this.run((run) => story(run, storyId));
    if (isErrorRecord(answer)) {
      this.panel.post({ type: 'storyFailed', storyId, message: answer.message });
      return;
    }
    if (storyIdOf(answer.story) === storyId) this.panel.stories.set(storyId, answer.story);
    this.panel.post({ type: 'story', detail: answer });
  }

  private changeStory(value: unknown, changeValue: unknown): Promise<void> {
    const storyId = portalId(value);
    if (!storyId) return Promise.resolve();
    const change = storyChangeOf(changeValue);
    return this.queue.add(async () => {
      const original = this.panel.stories.get(storyId);
      const answer = await this.run((run) => changeStory(run, storyId, change));
      if (isErrorRecord(answer)) {
        this.panel.post({ type: 'storyFailed', storyId, message: answer.message, ...(original !== undefined ? { original } : {}) });
        return;
      }
      this.panel.stories.set(storyId, answer.story);
      this.panel.post({ type: 'storyChanged', story: answer.story, message: answer.message });
      this.panel.post({ type: 'story', detail: { story: answer.story, tasks: answer.tasks } });
      await refreshPortal();
    });
  }

  private createStory(value: unknown): Promise<void> {
    const request = newStoryOf(value);
    if (!request) return this.cannot('create the story');
    return this.queue.add(async () => {
      const answer = await this.run((run) => createStory(run, request.title, request.change));
      if (isErrorRecord(answer)) return this.failed('create the story', answer.message);
      await this.panel.refresh();
      const storyId = storyIdOf(answer.story);
      if (!storyId) return this.failed('create the story', 'qap did not name the new story.');
      this.panel.post({ type: 'show', tab: 'board', story: storyId });
      this.panel.post({ type: 'notice', message: said(answer) ?? `Created ${storyId}` });
      await refreshPortal();
    });
  }

  private async deleteEpic(value: unknown, nameValue: unknown): Promise<void> {
    const epicId = portalId(value);
    if (!epicId) return;
    const name = typeof nameValue === 'string' && nameValue !== '' ? nameValue : epicId;
    const choice = await vscode.window.showWarningMessage(
      `Delete the epic ${name}?`,
      { modal: true, detail: 'The epic is deleted in the Mendix Portal for everyone in the app. This cannot be undone here.' },
      'Delete',
    );
    if (choice !== 'Delete') return;
    await this.queue.add(() => this.epicChange('delete the epic', (run) => deleteEpic(run, epicId)));
  }

  private async epicChange(words: string, operation: (run: RunContext) => Promise<EpicAnswer>): Promise<void> {
    const answer = await this.run(operation);
    if (isErrorRecord(answer)) return this.failed(words, answer.message);
    this.panel.post({ type: 'epics', epics: answer.epics, message: answer.message });
    await refreshPortal();
  }

  private failed(words: string, message: string): void {
    void vscode.window.showErrorMessage(`Could not ${words}: ${escapeIconMarks(message)}`);
    this.panel.post({ type: 'notice', message: `Could not ${words}.` });
  }

  /** A request the view should never send: its form is made usable again. */
  private async cannot(words: string): Promise<void> {
    this.panel.post({ type: 'notice', message: `Could not ${words}.` });
  }
}
