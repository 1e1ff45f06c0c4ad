import { strict as assert } from 'node:assert';
import { afterEach, beforeEach, describe, test } from 'node:test';
import { page as pageControl } from '../../src/workbench/browser/page';
import { shownQuickInput } from '../../src/workbench/browser/quickInput';
import { registerBuiltinCommands, setUriParser } from '../../src/workbench/services/builtinCommands';
import { executeCommand, registerCommand, runCommand } from '../../src/workbench/services/commands';
import { contextKeys } from '../../src/workbench/services/contextKeys';
import { installDocumentHandlers } from '../../src/workbench/services/documentHandlers';
import { dispatchKey } from '../../src/workbench/services/keybindings';
import { installWorkbench, key, press, settle, texts, type TestPage } from '../dom';

interface HostSide {
  reply(id: number, ok: boolean, value: unknown): void;
}
const scope = globalThis as unknown as { ipc?: { postMessage(text: string): void }; __qapEnv?: unknown; __host: HostSide };

let page: TestPage;
let requests: Array<{ id: number; op: string; args: Record<string, unknown> }>;
let reloads: number;
const toastTexts = () => texts(page.document.querySelectorAll('#notifications .notification-message'));

registerBuiltinCommands();

beforeEach(() => {
  page = installWorkbench();
  requests = [];
  reloads = 0;
  scope.ipc = { postMessage: (text) => requests.push(JSON.parse(text)) };
  pageControl.reload = () => {
    reloads += 1;
  };
});
afterEach(() => {
  delete scope.ipc;
  delete scope.__qapEnv;
  shownQuickInput()?.hide();
});

describe('the registry', () => {
  test('disposing an earlier registration keeps a later one under the same id', async () => {
    const first = registerCommand('test.twice', () => 'first');
    const second = registerCommand('test.twice', () => 'second');
    first.dispose();
    assert.equal(await executeCommand('test.twice'), 'second');
    second.dispose();
    await assert.rejects(executeCommand('test.twice'), { message: "Command 'test.twice' is not available here." });
  });

  test('results are waited for; thrown errors and rejections reject', async () => {
    const a = registerCommand('test.async', async (x: number, y: number) => x + y);
    const b = registerCommand('test.throws', () => {
      throw new Error('It broke.');
    });
    assert.equal(await executeCommand('test.async', 2, 3), 5);
    await assert.rejects(executeCommand('test.throws'), { message: 'It broke.' });
    a.dispose();
    b.dispose();
  });

  test('runCommand shows a failure as an error notification without buttons', async () => {
    const registration = registerCommand('test.rejects', () => Promise.reject('plain value'));
    runCommand('test.rejects');
    runCommand('qap.nobody');
    await settle();
    assert.deepEqual(toastTexts().sort(), ["Command 'qap.nobody' is not available here.", 'plain value']);
    assert.ok(page.document.querySelector('.notification.error'));
    assert.equal(page.document.querySelector('.notification-buttons'), null);
    registration.dispose();
  });
});

describe('built-in commands', () => {
  test('setContext sets the key as text and calls the listeners in order', async () => {
    const seen: string[] = [];
    const removeFirst = contextKeys.onDidChange(() => seen.push('first'));
    const removeSecond = contextKeys.onDidChange(() => seen.push('second'));
    await executeCommand('setContext', 42, 'value');
    assert.equal(contextKeys.snapshot()['42'], 'value');
    assert.deepEqual(seen, ['first', 'second']);
    assert.equal(contextKeys.snapshot({ 42: 'over' })['42'], 'over', 'extra keys win in a snapshot');
    removeFirst();
    removeSecond();
  });

  test('vscode.openFolder asks the host with the current folder and reloads only for a folder', async () => {
    scope.__qapEnv = { folder: '/home/me/Project' };
    const cancelled = executeCommand('vscode.openFolder');
    assert.deepEqual(requests[0].op, 'pickFolder');
    assert.deepEqual(requests[0].args, { start: '/home/me/Project' });
    scope.__host.reply(requests[0].id, true, null);
    await cancelled;
    assert.equal(reloads, 0);

    scope.__qapEnv = { folder: null };
    const picked = executeCommand('vscode.openFolder');
    assert.deepEqual(requests[1].args, {}, 'no start without a folder');
    scope.__host.reply(requests[1].id, true, '/home/me/Other');
    await picked;
    assert.equal(reloads, 1);
  });

  test('vscode.openFolder: a failing host shows its error when run by the workbench', async () => {
    runCommand('vscode.openFolder');
    scope.__host.reply(requests[0].id, false, 'Unknown request pickFolder');
    await settle();
    assert.deepEqual(toastTexts(), ['Unknown request pickFolder']);
  });

  test('vscode.open: file URIs go to openPath, others to openExternal; texts are parsed', async () => {
    const file = { scheme: 'file', fsPath: '/data/report.html', toString: () => 'file:///data/report.html' };
    void executeCommand('vscode.open', file);
    void executeCommand('vscode.open', { scheme: 'https', fsPath: '/x', toString: () => 'https://example.com/x' });
    await settle();
    assert.deepEqual(
      requests.map((r) => [r.op, r.args]),
      [
        ['openPath', { path: '/data/report.html' }],
        ['openExternal', { url: 'https://example.com/x' }],
      ],
    );
    setUriParser((text) => ({ scheme: text.split(':')[0], fsPath: '', toString: () => text }));
    void executeCommand('vscode.open', 'mailto:team@example.com');
    await settle();
    assert.deepEqual(requests[2].args, { url: 'mailto:team@example.com' });
  });

  test('workbench.action.reloadWindow reloads', async () => {
    await executeCommand('workbench.action.reloadWindow');
    assert.equal(reloads, 1);
  });
});

describe('the key dispatcher', () => {
  const keyPress = (key: string, mods: Partial<Record<'ctrlKey' | 'shiftKey' | 'altKey' | 'metaKey', boolean>> = {}) => ({
    key,
    ctrlKey: false,
    shiftKey: false,
    altKey: false,
    metaKey: false,
    ...mods,
  });

  test('Ctrl+T runs qap.searchExplorer only with a project, but is consumed either way', async () => {
    let searches = 0;
    const registration = registerCommand('qap.searchExplorer', () => (searches += 1));
    contextKeys.set('qap.hasProject', false);
    assert.equal(dispatchKey(keyPress('t', { ctrlKey: true })), true);
    contextKeys.set('qap.hasProject', true);
    assert.equal(dispatchKey(keyPress('t', { ctrlKey: true })), true);
    await settle();
    assert.equal(searches, 1);
    contextKeys.set('qap.hasProject', undefined);
    registration.dispose();
  });

  test('Meta+Shift+P and F1 open the palette; Alt+Ctrl+R is not bound', () => {
    assert.equal(dispatchKey(keyPress('P', { metaKey: true, shiftKey: true })), true);
    assert.ok(page.document.querySelector('.quick-input-widget'));
    shownQuickInput()?.hide();
    assert.equal(dispatchKey(keyPress('F1')), true);
    assert.ok(page.document.querySelector('.quick-input-widget'));
    assert.equal(dispatchKey(keyPress('r', { ctrlKey: true, altKey: true })), false);
    assert.equal(reloads, 0);
    assert.equal(dispatchKey(keyPress('r', { ctrlKey: true })), true);
    assert.equal(reloads, 1);
  });

  test('editor keys: Ctrl+W and Ctrl+F4 close, Ctrl+Tab and Ctrl+Shift+Tab step', () => {
    const editors = installWorkbench().parts.editors;
    editors.openEditor('A', 'preview');
    editors.openEditor('B', 'preview');
    editors.openEditor('C', 'preview');
    dispatchKey(keyPress('Tab', { ctrlKey: true }));
    assert.equal(editors.activeEditor?.title, 'A');
    dispatchKey(keyPress('Tab', { ctrlKey: true, shiftKey: true }));
    assert.equal(editors.activeEditor?.title, 'C');
    dispatchKey(keyPress('w', { ctrlKey: true }));
    dispatchKey(keyPress('F4', { ctrlKey: true }));
    assert.deepEqual(editors.editors.map((e) => e.title), ['A']);
  });

  test('the palette lists offered commands sorted, with their keys, and runs the accepted one', async () => {
    let opened = 0;
    const registration = registerCommand('workbench.action.openSettings', () => (opened += 1));
    dispatchKey(keyPress('p', { ctrlKey: true, shiftKey: true }));
    const widget = page.document.querySelector<HTMLElement>('.quick-input-widget')!;
    const input = widget.querySelector<HTMLInputElement>('input')!;
    assert.equal(input.placeholder, 'Type the name of a command to run.');
    const labels = texts(widget.querySelectorAll('.quick-input-row .label'));
    assert.deepEqual(labels, [...labels].sort((a, b) => a.localeCompare(b)));
    assert.ok(labels.includes('File: Open Folder...'));
    assert.ok(labels.includes('QAP: Open Domain Model'));
    assert.ok(!labels.includes('QAP: Open Document'), 'hidden by its commandPalette entry');
    assert.ok(!labels.includes('QAP: Give the App a Local URL (Caddy)'));
    const keysOf = (label: string) =>
      texts([...widget.querySelectorAll('.quick-input-row')].find((row) => row.querySelector('.label')!.textContent === label)!.querySelectorAll('kbd'));
    assert.deepEqual(keysOf('QAP: Search App Explorer'), ['Ctrl', 'T']);
    assert.deepEqual(keysOf('File: Open Folder...'), ['Ctrl', 'O']);
    assert.deepEqual(keysOf('Preferences: Open Settings'), ['Ctrl', ',']);

    input.value = 'preferences settings';
    input.dispatchEvent(new page.window.Event('input'));
    key(input, 'Enter');
    await settle();
    assert.equal(opened, 1);
    assert.equal(page.document.querySelector('.quick-input-widget'), null);
    registration.dispose();
  });
});

describe('document-wide handlers', () => {
  test('bound keys have their default prevented, others reach the page', () => {
    installDocumentHandlers();
    assert.equal(key(page.document.body, 'F1').defaultPrevented, true);
    shownQuickInput()?.hide();
    assert.equal(key(page.document.body, 'r', { ctrlKey: true, altKey: true }).defaultPrevented, false);
    assert.equal(key(page.document.body, 'c', { ctrlKey: true }).defaultPrevented, false);
  });

  test("the browser's context menu only over text fields", () => {
    installDocumentHandlers();
    const field = page.document.createElement('textarea');
    const inner = page.document.createElement('input');
    page.document.body.append(field, inner);
    assert.equal(press(page.document.getElementById('sidebar')!, 'contextmenu').defaultPrevented, true);
    assert.equal(press(field, 'contextmenu').defaultPrevented, false);
    assert.equal(press(inner, 'contextmenu').defaultPrevented, false);
  });
});
