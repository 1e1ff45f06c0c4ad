// The feedback panel's requests: fetching an item once with its files, setting a status without
// losing them, and opening only what is the panel's to open.
import { strict as assert } from 'node:assert';
import { afterEach, beforeEach, describe, test } from 'node:test';
import * as vscode from 'vscode';
import { isInsideFolder } from '../../src/extension/paths';
import { openFeedback, type FeedbackPanel } from '../../src/extension/portalPanels/feedbackPanel';
import { registerBuiltinCommands } from '../../src/workbench/services/builtinCommands';
import { answerBy, argsOf, failure, flush, held, json, notificationTexts, PROJECT, usePanelHarness, viewOf, type Harness, type ViewSide } from './panelHarness';

const harness = usePanelHarness();
let h: Harness;
let panel: FeedbackPanel;
let view: ViewSide;
let portalRefreshes = 0;
let refreshCommand: vscode.Disposable;

const ITEM = { uuid: 'u-17', displayId: 17, subject: 'Cancel', status: 'Inbox' };

// `vscode.open`, which hands a file to the host.
registerBuiltinCommands();

beforeEach(() => {
  h = harness();
  panel = openFeedback(h.context, PROJECT);
  view = viewOf(panel);
  portalRefreshes = 0;
  refreshCommand = vscode.commands.registerCommand('qap.refreshPortal', () => portalRefreshes++);
});
afterEach(() => refreshCommand.dispose());

const inFolder = (...names: string[]) => [panel.folder.fsPath, 'u-17', ...names].join('/');
const runLines = () => h.rt.runs.map((run) => argsOf(run).join(' '));

describe('an item and its status', () => {
  test('an item is fetched with its files once; its screenshot goes as a web view address; a failure is the item\'s', async () => {
    const files = [inFolder('feedback-17-screenshot.png'), inFolder('console.txt')];
    answerBy(h.rt, { 'feedback u-17': { item: { ...ITEM, files } }, 'feedback u-404': failure('the app has no feedback item u-404') });
    await view.send({ type: 'openItem', uuid: 'u-17' });
    await view.send({ type: 'openItem', uuid: 'u-17' });
    assert.deepEqual(runLines(), [`feedback u-17 --files ${panel.folder.fsPath}`]);
    const [first, second] = view.of('item');
    assert.deepEqual(first, second);
    assert.deepEqual(first.item, { ...ITEM, files });
    assert.equal(first.screenshot, `${h.page.window.location.origin}/file?path=${encodeURIComponent(files[0])}`);

    await view.send({ type: 'openItem', uuid: 'u-404' });
    assert.deepEqual(view.of('itemFailed'), [{ type: 'itemFailed', uuid: 'u-404', message: 'the app has no feedback item u-404' }]);
  });

  test('a new status keeps the fetched files and screenshot, notes qap\'s message and refreshes the Portal tree', async () => {
    const files = [inFolder('feedback-17-screenshot.png')];
    answerBy(h.rt, {
      'feedback u-17 --files': { item: { ...ITEM, files } },
      'feedback u-17 --set-status': (run) => json({ item: { ...ITEM, status: argsOf(run)[3] }, message: `Status set to ${argsOf(run)[3]}.` }),
    });
    await view.send({ type: 'openItem', uuid: 'u-17' });
    await view.send({ type: 'setStatus', uuid: 'u-17', status: 'Triage' });
    const answer = view.of('item').at(-1)!;
    assert.deepEqual(answer.item, { ...ITEM, status: 'Triage', files });
    assert.equal(answer.message, 'Status set to Triage.');
    assert.equal(answer.screenshot, view.of('item')[0].screenshot);
    assert.equal(portalRefreshes, 1);
    await view.send({ type: 'openItem', uuid: 'u-17' });
    assert.equal((view.of('item').at(-1)!.item as { status: string }).status, 'Triage', 'the kept item is the changed one');
    assert.equal(runLines().length, 2);
  });

  test('a status set while the files are fetched stays; a failed status change says so', async () => {
    const fetch = held();
    answerBy(h.rt, {
      'feedback u-17 --files': () => fetch.outcome,
      'feedback u-17 --set-status Done': { item: { ...ITEM, status: 'Done' }, message: 'Status set to Done.' },
      'feedback u-17 --set-status Nope': failure('the Portal refused'),
    });
    const opening = view.send({ type: 'openItem', uuid: 'u-17' });
    await view.send({ type: 'setStatus', uuid: 'u-17', status: 'Done' });
    fetch.finish(json({ item: { ...ITEM, files: [inFolder('a.txt')] } }));
    await opening;
    await flush();
    assert.deepEqual(view.of('item').at(-1)!.item, { ...ITEM, status: 'Done', files: [inFolder('a.txt')] });

    await view.send({ type: 'setStatus', uuid: 'u-17', status: 'Nope' });
    assert.deepEqual(view.posted.at(-1), { type: 'itemFailed', uuid: 'u-17', message: 'Could not change the status: the Portal refused' });
    assert.equal(portalRefreshes, 1);
  });
});

describe('opening files, pages and addresses', () => {
  test('only files inside the feedback files folder open; the host\'s refusal is shown', async () => {
    for (const path of [
      '/etc/passwd',
      `${panel.folder.fsPath}/../other/secret.txt`,
      `${panel.folder.fsPath}/u-17/../../x.txt`,
      `${panel.folder.fsPath}-other/u-17/x.txt`,
      'u-17/relative.txt',
      panel.folder.fsPath,
      '',
    ]) {
      await view.send({ type: 'openFile', path });
    }
    assert.deepEqual(h.host.of('openPath'), []);

    await view.send({ type: 'openFile', path: inFolder('console.txt') });
    const [request] = h.host.of('openPath');
    assert.deepEqual(request.args, { path: inFolder('console.txt') });
    h.host.reply(request, false, 'Only the files the app saved open from here.');
    await flush();
    assert.deepEqual(notificationTexts(h.page, 'error'), ['Only the files the app saved open from here.']);
  });

  test('only https addresses open outside; a page opens in the page panel', async () => {
    for (const url of ['http://example.com', 'javascript:alert(1)', 'file:///etc/passwd', 'https://', ' https://example.com']) {
      await view.send({ type: 'openUrl', url });
    }
    assert.deepEqual(h.host.of('openExternal'), []);
    await view.send({ type: 'openUrl', url: 'https://orderdesk.example.com/p?id=1' });
    assert.deepEqual(h.host.of('openExternal').map((request) => request.args.url), ['https://orderdesk.example.com/p?id=1']);

    answerBy(h.rt, { page: { name: 'Sales.Order_NewEdit', kind: 'page' } });
    await view.send({ type: 'openPage', page: 'Sales.Order_NewEdit' });
    const tabs = [...h.page.document.querySelectorAll('#tabs .tab .tab-label')].map((label) => label.textContent);
    assert.ok(tabs.includes('Order_NewEdit'), tabs.join(', '));
  });

  test('the lexical test of a path inside a folder', () => {
    const cases: [string, boolean][] = [
      ['/a/feedback/x/u/f.png', true],
      ['/a/feedback/x/./u/../u/f.png', true],
      ['/a/feedback/x/../y/f.png', false],
      ['/a/feedback/x', false],
      ['/a/feedback/xy/f.png', false],
      ['a/feedback/x/f.png', false],
    ];
    for (const [path, inside] of cases) assert.equal(isInsideFolder('/a/feedback/x', path), inside, path);
  });
});
