// The extension interface, with VS Code's names: what the extension's code finds when it imports
// 'vscode' (the bundler maps that name here). Only the members the extension uses exist; those
// that mean nothing without text editors exist and do nothing.
import { CancellationTokenSource } from '../base/cancellation';
import { EventEmitter, type Event } from '../base/event';
import { Disposable } from '../base/lifecycle';
import { MarkdownString } from '../base/markdown';
import { ThemeColor, ThemeIcon } from '../base/themables';
import { TreeItem, TreeItemCollapsibleState } from '../base/treeItem';
import { RelativePattern, Uri } from '../base/uri';
import * as commandRegistry from '../services/commands';
import { getConfiguration, onDidChangeConfiguration } from '../services/configuration';
import { appName, openExternal, readClipboardText, saveImage, writeClipboardImage, writeClipboardText } from '../services/env';
import { QuickPickItemKind } from '../services/quickPick';
import { createTreeView, registerTreeDataProvider } from '../services/treeViews';
import * as panels from '../services/webviewPanels';
import * as messagesAndPickers from '../services/window';
import * as files from '../services/workspace';
import { Location, Range, SymbolInformation, TabInputText } from './valueTypes';

export { CancellationTokenSource, Disposable, EventEmitter, Location, MarkdownString, Range, RelativePattern, SymbolInformation };
export { QuickPickItemKind, TabInputText, ThemeColor, ThemeIcon, TreeItem, TreeItemCollapsibleState, Uri };

export type { CancellationToken } from '../base/cancellation';
export type { Event } from '../base/event';
export type { Command, TreeItemLabel } from '../base/treeItem';
export type { ConfigurationChangeEvent, WorkspaceConfiguration } from '../services/configuration';
export type { ExtensionContext, SecretStorage } from '../services/extensionContext';
export type { Memento } from '../services/memento';
export type { InputBox } from '../services/inputBox';
export type { OutputChannel } from '../services/output';
export type { QuickPick, QuickPickItem, QuickPickOptions } from '../services/quickPick';
export type { StatusBarItem } from '../services/statusBarItem';
export type { TreeDataProvider, TreeView, TreeViewOptions, ViewBadge } from '../services/treeViews';
export type { WebviewOptions } from '../services/webviewPanels';
export type { SaveImageOptions } from '../services/env';
/** What the extension sees of a panel's web view; the rest is the workbench's. */
export type Webview = Pick<panels.Webview, 'html' | 'cspSource' | 'options' | 'onDidReceiveMessage' | 'postMessage' | 'asWebviewUri'>;
export interface WebviewPanel
  extends Pick<panels.WebviewPanel, 'viewType' | 'title' | 'active' | 'visible' | 'reveal' | 'dispose' | 'onDidDispose'> {
  readonly webview: Webview;
  readonly onDidChangeViewState: Event<WebviewPanelOnDidChangeViewStateEvent>;
}
export interface WebviewPanelOnDidChangeViewStateEvent {
  readonly webviewPanel: WebviewPanel;
}
export type { FileSystemWatcher, GlobPattern, WorkspaceFolder } from '../services/workspace';
export type ProviderResult<T> = T | undefined | null | PromiseLike<T | undefined | null>;

const nothing = new EventEmitter<unknown>();
const never: Event<unknown> = nothing.event;

export const window = Object.freeze({
  showInformationMessage: messagesAndPickers.showInformationMessage,
  showWarningMessage: messagesAndPickers.showWarningMessage,
  showErrorMessage: messagesAndPickers.showErrorMessage,
  showQuickPick: messagesAndPickers.showQuickPick,
  createQuickPick: messagesAndPickers.createQuickPick,
  showInputBox: messagesAndPickers.showInputBox,
  createInputBox: messagesAndPickers.createInputBox,
  withProgress: messagesAndPickers.withProgress,
  setStatusBarMessage: messagesAndPickers.setStatusBarMessage,
  createStatusBarItem: messagesAndPickers.createStatusBarItem,
  createOutputChannel: messagesAndPickers.createOutputChannel,
  createTreeView,
  registerTreeDataProvider,
  createWebviewPanel: (viewType: string, title: string, showOptions?: unknown, options?: panels.WebviewOptions): WebviewPanel =>
    panels.createWebviewPanel(viewType, title, showOptions, options),
  // The workbench has no text editors.
  tabGroups: Object.freeze({ all: Object.freeze([]) as readonly unknown[], close: (..._tabs: unknown[]) => Promise.resolve(true) }),
  activeTextEditor: undefined,
  onDidChangeActiveTextEditor: never,
  showTextDocument: (..._args: unknown[]): Promise<undefined> => Promise.resolve(undefined),
  /** Not VS Code's: the save chooser and the write in one, so that nothing here names a path. */
  saveImage,
});

export const workspace = Object.freeze({
  get workspaceFolders() {
    return files.workspaceFolders();
  },
  get name() {
    return files.workspaceName();
  },
  isTrusted: true,
  findFiles: files.findFiles,
  createFileSystemWatcher: files.createFileSystemWatcher,
  asRelativePath: files.asRelativePath,
  onDidChangeWorkspaceFolders: files.onDidChangeWorkspaceFolders,
  registerTextDocumentContentProvider: files.registerTextDocumentContentProvider,
  openTextDocument: files.openTextDocument,
  getConfiguration,
  onDidChangeConfiguration,
});

export const commands = Object.freeze({
  registerCommand: commandRegistry.registerCommand,
  executeCommand: commandRegistry.executeCommand,
  getCommands: commandRegistry.getCommands,
});

export const env = Object.freeze({
  appName,
  uiKind: 1,
  language: 'en',
  /** `writeImage` is not VS Code's: an SVG put on the clipboard as a PNG image. */
  clipboard: Object.freeze({ writeText: writeClipboardText, readText: readClipboardText, writeImage: writeClipboardImage }),
  openExternal,
});

export const languages = Object.freeze({
  /** The provider is never asked. */
  registerWorkspaceSymbolProvider: (_provider: unknown): Disposable => new Disposable(() => {}),
});
