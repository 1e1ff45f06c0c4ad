// What the feedback view asks of its panel beyond reading: one item with its files, a new
// status, the page it was sent from, its files and addresses, and the fix prompt. The items'
// texts, paths and addresses come from the app's users by way of the Portal and qap, so only files
// inside the project's feedback files folder and https addresses are opened.
import * as vscode from 'vscode';
import { screenshotFile, type FeedbackItem } from '../../common/feedbackItem';
import { escapeIconMarks } from '../iconMarks';
import { openPage } from '../modelPanels/pagePanel';
import { isInsideFolder } from '../paths';
import type { ViewMessage } from '../panels/basePanel';
import { copyFeedbackPrompt, readFeedbackItem } from '../portal/feedbackPrompt';
import { isErrorRecord } from '../qapRunner';
import { setFeedbackStatus } from '../queries';
import { withProject } from '../runContext';

export const FEEDBACK_REQUESTS: ReadonlySet<string> = new Set(['openItem', 'setStatus', 'openPage', 'openFile', 'openUrl', 'copyPrompt']);

/** What of the feedback panel its requests use. */
export interface FeedbackHost {
  readonly context: vscode.ExtensionContext;
  readonly project: vscode.Uri;
  readonly panel: vscode.WebviewPanel;
  /** The project's feedback files folder. */
  readonly folder: vscode.Uri;
  /** Each item as last fetched with its files, by id. */
  readonly items: Map<string, FeedbackItem>;
  post(message: unknown): void;
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

const asItem = (value: unknown): FeedbackItem | undefined =>
  value && typeof value === 'object' && !Array.isArray(value) ? (value as FeedbackItem) : undefined;

/** The web view address of the item's screenshot, or null. */
export function screenshotAddress(host: FeedbackHost, item: FeedbackItem): string | null {
  const file = screenshotFile(item);
  return file ? host.panel.webview.asWebviewUri(vscode.Uri.file(file)).toString() : null;
}

/** Addresses that open outside the application: https only. */
export function isOpenableAddress(url: string): boolean {
  return /^https:\/\/[^\s]+$/i.test(url);
}

export async function receiveFeedbackRequest(host: FeedbackHost, message: ViewMessage): Promise<void> {
  switch (message.type) {
    case 'openItem':
      return openItem(host, text(message.uuid));
    case 'setStatus':
      return setStatus(host, text(message.uuid), text(message.status));
    case 'openPage':
      if (text(message.page) !== '') await openPage(host.context, host.project, text(message.page), 'page');
      return;
    case 'openFile':
      return openFile(host, text(message.path));
    case 'openUrl':
      if (isOpenableAddress(text(message.url))) await vscode.env.openExternal(vscode.Uri.parse(text(message.url)));
      return;
    case 'copyPrompt':
      if (text(message.uuid) !== '') await copyFeedbackPrompt(host.context, host.project, text(message.uuid));
      return;
    default:
      return;
  }
}

async function openItem(host: FeedbackHost, uuid: string): Promise<void> {
  if (uuid === '') return;
  const kept = host.items.get(uuid);
  // An item kept from a status change before its files came still needs them.
  if (kept && Array.isArray(kept.files)) {
    host.post({ type: 'item', item: kept, screenshot: screenshotAddress(host, kept) });
    return;
  }
  const answer = await readFeedbackItem(host.context, host.project, uuid);
  if (isErrorRecord(answer)) {
    host.post({ type: 'itemFailed', uuid, message: answer.message });
    return;
  }
  const fetched = asItem(answer) ?? {};
  // A status set while the files were fetched is newer than this answer: it keeps its fields.
  const meanwhile = host.items.get(uuid);
  const item = meanwhile ? { ...meanwhile, files: fetched.files } : fetched;
  host.items.set(uuid, item);
  host.post({ type: 'item', item, screenshot: screenshotAddress(host, item) });
}

async function setStatus(host: FeedbackHost, uuid: string, status: string): Promise<void> {
  if (uuid === '' || status === '') return;
  const answer = await withProject(host.context, host.project, (run) => setFeedbackStatus(run, uuid, status));
  if (isErrorRecord(answer)) {
    host.post({ type: 'itemFailed', uuid, message: `Could not change the status: ${answer.message}` });
    return;
  }
  const changed = asItem(answer.item) ?? {};
  const kept = host.items.get(uuid);
  const item = kept ? { ...changed, files: kept.files } : changed;
  host.items.set(uuid, item);
  host.post({ type: 'item', item, screenshot: screenshotAddress(host, item), message: answer.message });
  await vscode.commands.executeCommand('qap.refreshPortal');
}

async function openFile(host: FeedbackHost, path: string): Promise<void> {
  if (!isInsideFolder(host.folder.fsPath, path)) return;
  try {
    await vscode.commands.executeCommand('vscode.open', vscode.Uri.file(path));
  } catch (failure) {
    // The host refuses a link that leads out of its data folder, among others; it says why.
    void vscode.window.showErrorMessage(escapeIconMarks(failure instanceof Error ? failure.message : String(failure)));
  }
}
