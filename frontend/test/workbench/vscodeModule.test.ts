import { strict as assert } from 'node:assert';
import { afterEach, beforeEach, describe, test } from 'node:test';
import * as vscode from 'vscode';
import { ThemeIcon as WorkbenchThemeIcon } from '../../src/workbench/base/themables';
import { fakeHost, removeFakeHost, type FakeHost } from '../fakeHost';
import { installWorkbench, settle } from '../dom';

let host: FakeHost;
beforeEach(() => {
  installWorkbench();
  host = fakeHost({ folder: '/home/u/Order Desk' });
});
afterEach(() => removeFakeHost());

const sorted = (record: object) => Object.keys(record).sort();

describe('the vscode module', () => {
  test('has exactly the namespaces, members and types of the interface', () => {
    assert.deepEqual(sorted(vscode), [
      'CancellationTokenSource',
      'Disposable',
      'EventEmitter',
      'Location',
      'MarkdownString',
      'QuickPickItemKind',
      'Range',
      'RelativePattern',
      'SymbolInformation',
      'TabInputText',
      'ThemeColor',
      'ThemeIcon',
      'TreeItem',
      'TreeItemCollapsibleState',
      'Uri',
      'commands',
      'env',
      'languages',
      'window',
      'workspace',
    ]);
    assert.deepEqual(sorted(vscode.window), [
      'activeTextEditor',
      'createInputBox',
      'createOutputChannel',
      'createQuickPick',
      'createStatusBarItem',
      'createTreeView',
      'createWebviewPanel',
      'onDidChangeActiveTextEditor',
      'registerTreeDataProvider',
      'saveImage',
      'setStatusBarMessage',
      'showErrorMessage',
      'showInformationMessage',
      'showInputBox',
      'showQuickPick',
      'showTextDocument',
      'showWarningMessage',
      'tabGroups',
      'withProgress',
    ]);
    assert.deepEqual(sorted(vscode.workspace), [
      'asRelativePath',
      'createFileSystemWatcher',
      'findFiles',
      'getConfiguration',
      'isTrusted',
      'name',
      'onDidChangeConfiguration',
      'onDidChangeWorkspaceFolders',
      'openTextDocument',
      'registerTextDocumentContentProvider',
      'workspaceFolders',
    ]);
    assert.deepEqual(sorted(vscode.commands), ['executeCommand', 'getCommands', 'registerCommand']);
    assert.deepEqual(sorted(vscode.env), ['appName', 'clipboard', 'language', 'openExternal', 'uiKind']);
    assert.deepEqual(sorted(vscode.languages), ['registerWorkspaceSymbolProvider']);
    assert.equal(vscode.ThemeIcon, WorkbenchThemeIcon, 'the workbench type itself, so instanceof holds everywhere');
    assert.deepEqual({ ...vscode.TreeItemCollapsibleState }, { None: 0, Collapsed: 1, Expanded: 2 });
  });

  test('the members that mean nothing here do nothing', async () => {
    assert.deepEqual(vscode.window.tabGroups.all, []);
    assert.equal(await vscode.window.tabGroups.close(), true);
    assert.equal(vscode.window.activeTextEditor, undefined);
    assert.equal(await vscode.window.showTextDocument(vscode.Uri.file('/x')), undefined);
    vscode.window.onDidChangeActiveTextEditor(() => assert.fail('never fired')).dispose();
    vscode.languages.registerWorkspaceSymbolProvider({}).dispose();
    vscode.workspace.registerTextDocumentContentProvider('qap', {}).dispose();
    assert.equal(vscode.workspace.isTrusted, true);
    assert.deepEqual([vscode.env.appName, vscode.env.uiKind, vscode.env.language], ['Korvane Companion', 1, 'en']);
    assert.equal(vscode.workspace.name, 'Order Desk');
    const range = new vscode.Range(1, 2, 3, 4);
    assert.deepEqual({ ...range }, { startLine: 1, startCharacter: 2, endLine: 3, endCharacter: 4 });
    assert.equal(host.requests.length, 0);
  });

  test('env: the clipboard falls back to the host; openExternal hands over the address text', async () => {
    Object.defineProperty(globalThis.navigator, 'clipboard', {
      configurable: true,
      value: { writeText: () => Promise.reject(new Error('not allowed')), readText: () => Promise.resolve('from the page') },
    });
    const written = vscode.env.clipboard.writeText('Sales.Order');
    await settle();
    host.reply(host.of('clipboard')[0], true, null);
    await written;
    assert.deepEqual(host.of('clipboard')[0].args, { text: 'Sales.Order' });
    assert.equal(await vscode.env.clipboard.readText(), 'from the page');

    const opened = vscode.env.openExternal(vscode.Uri.parse('https://example.com/a b?x=1'));
    await settle();
    assert.deepEqual(host.of('openExternal')[0].args, { url: 'https://example.com/a%20b?x=1' });
    host.reply(host.of('openExternal')[0], true, null);
    assert.equal(await opened, true);
    const refused = vscode.env.openExternal(vscode.Uri.parse('file:///etc/passwd'));
    await settle();
    host.reply(host.of('openExternal')[1], false, 'Only web links open from here: file:///etc/passwd');
    await assert.rejects(refused, { message: 'Only web links open from here: file:///etc/passwd' });
  });

  test('images through the host: the clipboard draws the SVG, the save chooser answers the path or nothing', async () => {
    const copied = vscode.env.clipboard.writeImage('<svg/>', 4);
    await settle();
    assert.deepEqual(host.of('clipboard')[0].args, { svg: '<svg/>', scale: 4 });
    host.reply(host.of('clipboard')[0], true, null);
    await copied;
    const asked = { name: 'Order Desk.svg', svg: '<svg/>', scale: 2 };
    const saved = vscode.window.saveImage(asked);
    await settle();
    assert.deepEqual(host.of('saveFile')[0].args, asked);
    host.reply(host.of('saveFile')[0], true, '/home/me/Order Desk.png');
    assert.equal(await saved, '/home/me/Order Desk.png');
    const cancelled = vscode.window.saveImage(asked);
    await settle();
    host.reply(host.of('saveFile')[1], true, null);
    assert.equal(await cancelled, undefined);
  });

  test('an extension-style provider and panel type-check and run against the module', async () => {
    class Node extends vscode.TreeItem {
      constructor(readonly name: string) {
        super(name, vscode.TreeItemCollapsibleState.None);
        this.iconPath = new vscode.ThemeIcon('symbol-class', new vscode.ThemeColor('charts.orange'));
      }
    }
    const changed = new vscode.EventEmitter<Node | undefined>();
    const provider: vscode.TreeDataProvider<Node> = {
      onDidChangeTreeData: changed.event,
      getChildren: (element?: Node) => (element ? [] : [new Node('Order')]),
      getTreeItem: (element: Node) => element,
    };
    const view: vscode.TreeView<Node> = vscode.window.createTreeView('qap.explorer', { treeDataProvider: provider, showCollapseAll: true });
    view.badge = { value: 1, tooltip: 'one' };
    await settle();
    assert.equal(document.querySelector('.tree-row .row-label')?.textContent, 'Order');
    const panel: vscode.WebviewPanel = vscode.window.createWebviewPanel('qap.verify', 'Plans', -1, { enableScripts: true });
    assert.equal(panel.viewType, 'qap.verify');
    panel.dispose();
  });
});
