// The board, feedback and plans panels: their start ("width" first, the read, then what waits to
// be shown), their reads, and which plan is selected.
import { strict as assert } from 'node:assert';
import { afterEach, beforeEach, describe, mock, test } from 'node:test';
import * as vscode from 'vscode';
import { openBoard } from '../../src/extension/portalPanels/boardPanel';
import { openFeedback } from '../../src/extension/portalPanels/feedbackPanel';
import { settleSelection } from '../../src/extension/portalPanels/planSelection';
import { showPlans } from '../../src/extension/portalPanels/plansPanel';
import { removeFakeHost } from '../fakeHost';
import { answerBy, argsOf, closeAllPanels, flush, installPanelHarness, PROJECT, viewOf, type Harness } from './panelHarness';

let h: Harness;

beforeEach(() => {
  h = installPanelHarness();
});
afterEach(() => {
  closeAllPanels();
  mock.timers.reset();
  removeFakeHost();
});

const runLines = () => h.rt.runs.map((run) => argsOf(run).join(' '));

describe('the board panel', () => {
  const answers = {
    'story --all': { app: 'Order Desk', stories: [{ storyId: 'S-1', title: 'Cancel' }] },
    'story --statuses': { statuses: ['To do', 'Done'] },
    epic: { epics: [{ epicId: 'E-1', name: 'Refunds' }] },
  };

  test('on "ready": the width, the board, then the latest "show" that waited; no read on saves or unknown messages', async () => {
    answerBy(h.rt, answers);
    await h.context.globalState.update('detailsWidth', 380);
    mock.timers.enable({ apis: ['setTimeout'] });
    const panel = openBoard(h.context, PROJECT, { tab: 'board', story: 'S-1' });
    assert.equal(openBoard(h.context, PROJECT, { tab: 'epics', epic: 'E-1' }), panel);
    assert.equal(panel.panel.title, 'Board · OrderDesk');
    const view = viewOf(panel);
    await view.send({ type: 'ready' });
    assert.deepEqual(view.posted, [
      { type: 'width', width: 380 },
      { type: 'loading' },
      { type: 'board', app: 'Order Desk', stories: [{ storyId: 'S-1', title: 'Cancel' }], statuses: ['To do', 'Done'], epics: [{ epicId: 'E-1', name: 'Refunds' }] },
      { type: 'show', tab: 'epics', epic: 'E-1' },
    ]);
    assert.deepEqual(runLines().sort(), ['epic', 'story --all', 'story --statuses']);
    assert.deepEqual([...panel.stories.keys()], ['S-1']);

    openBoard(h.context, PROJECT, { tab: 'board' });
    assert.deepEqual(view.posted.at(-1), { type: 'show', tab: 'board' });
    h.host.event('fs', { path: '/work/orders/mprcontents/app.json', kind: 'change' });
    mock.timers.tick(2000);
    await view.send({ type: 'something' });
    assert.equal(h.rt.runs.length, 3);
    await view.send({ type: 'refresh' });
    assert.equal(h.rt.runs.length, 6);
  });
});

describe('the feedback panel', () => {
  test('shows a waiting item after its first read; "refresh" takes the closed switch; its files folder is a root', async () => {
    answerBy(h.rt, { feedback: (run) => ({ stdout: JSON.stringify({ schemaVersion: 1, app: 'Order Desk', items: argsOf(run).includes('--all') ? [1, 2] : [1] }) }) });
    const panel = openFeedback(h.context, PROJECT, 'u-17');
    assert.equal(panel.panel.title, 'Feedback · OrderDesk');
    const roots = (panel.panel.webview.options.localResourceRoots ?? []) as vscode.Uri[];
    assert.deepEqual(roots.map((root) => root.fsPath), ['/opt/korvane/dist', panel.folder.fsPath]);
    assert.ok(panel.folder.fsPath.startsWith('/home/user/.config/Korvane Companion/globalStorage/feedback/'));
    const view = viewOf(panel);
    await view.send({ type: 'ready' });
    assert.deepEqual(view.types(), ['width', 'loading', 'feedback', 'show']);
    assert.deepEqual(view.of('show'), [{ type: 'show', uuid: 'u-17' }]);
    await view.send({ type: 'refresh', all: true });
    assert.deepEqual(view.of('feedback').at(-1), { type: 'feedback', app: 'Order Desk', items: [1, 2], all: true });
    openFeedback(h.context, PROJECT, 'u-18');
    assert.deepEqual(view.posted.at(-1), { type: 'show', uuid: 'u-18' });
    assert.deepEqual(runLines(), ['feedback', 'feedback --all']);
  });
});

describe('the plans panel', () => {
  const plan = (story: string, complete = false) => ({ story, title: story, complete });

  test('the selection: the plan asked for, found again among the archived, else the first to do', () => {
    const active = [plan('S-1', true), plan('S-2'), plan('S-3')];
    const archived = [plan('S-9', true)];
    const cases: [Parameters<typeof settleSelection>[2], ReturnType<typeof settleSelection>][] = [
      [null, { story: 'S-2', archived: false }],
      [{ story: 's-3', archived: false }, { story: 'S-3', archived: false }],
      [{ story: 'S-9', archived: false }, { story: 'S-9', archived: true }],
      [{ story: 's-9', archived: true }, { story: 'S-9', archived: true }],
      [{ story: 'S-404', archived: true }, { story: 'S-2', archived: false }],
    ];
    for (const [current, expected] of cases) assert.deepEqual(settleSelection(active, archived, current), expected, JSON.stringify(current));
    assert.deepEqual(settleSelection([plan('S-1', true)], archived, null), { story: 'S-1', archived: false });
    assert.deepEqual(settleSelection([], archived, null), { story: 'S-9', archived: true });
    assert.equal(settleSelection([], [], null), null);
  });

  test('reads the checked and archived plans, keeps the view\'s selection, and reads again 300 ms after .qap changes', async () => {
    answerBy(h.rt, { 'plan list --check': { plans: [plan('S-1', true), plan('S-2')] }, 'plan list --archived': { plans: [] } });
    const panel = showPlans(h.context, PROJECT, 's-1');
    assert.equal(panel.panel.title, 'Plans');
    const view = viewOf(panel);
    await view.send({ type: 'ready' });
    assert.deepEqual(view.of('plans')[0], { type: 'plans', plans: [plan('S-1', true), plan('S-2')], archived: [], selected: { story: 'S-1', archived: false } });
    await view.send({ type: 'select', story: 'S-2', archived: false });
    await view.send({ type: 'archive', story: 'S-2' });
    assert.equal(view.of('plans').length, 1, '"select" and "archive" read nothing');

    mock.timers.enable({ apis: ['setTimeout'] });
    h.host.event('fs', { path: '/work/orders/.qap/plans/S-2.md', kind: 'change' });
    mock.timers.tick(300);
    await flush();
    assert.deepEqual(view.of('plans')[1].selected, { story: 'S-2', archived: false });

    mock.timers.reset();
    showPlans(h.context, PROJECT, 'S-1');
    await flush();
    assert.deepEqual(view.of('plans')[2].selected, { story: 'S-1', archived: false });
  });
});
