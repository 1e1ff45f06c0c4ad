// The board panel's requests: story and epic changes queued one at a time, with the story as it
// was for a rollback; creations that read the board again and show the new story; deleting an
// epic only after asking; the detail of one story; and only https addresses opened.
import { strict as assert } from 'node:assert';
import { afterEach, beforeEach, describe, test } from 'node:test';
import * as vscode from 'vscode';
import { ChangeQueue } from '../../src/extension/portalPanels/changeQueue';
import { openBoard } from '../../src/extension/portalPanels/boardPanel';
import { removeFakeHost } from '../fakeHost';
import { answerBy, argsOf, closeAllPanels, failure, flush, held, installPanelHarness, json, notificationTexts, PROJECT, viewOf, type Harness } from './panelHarness';

let h: Harness;
let portalRefreshes = 0;
let registration: vscode.Disposable;

const S1 = { storyId: 'S-1', title: 'Cancel an order', status: 'To do', storyLevel: 'Active', numberOfTasks: 0 };
const S2 = { storyId: 'S-2', title: 'Invoice total', status: 'To do', storyLevel: 'Active' };
const EPICS = [{ epicId: 'E-1', name: 'Refunds' }];
const READS = {
  'story --all': { app: 'Order Desk', stories: [S1, S2] },
  'story --statuses': { statuses: ['To do', 'Done'] },
  epic: { epics: EPICS },
};

beforeEach(() => {
  h = installPanelHarness();
  portalRefreshes = 0;
  registration = vscode.commands.registerCommand('qap.refreshPortal', () => void portalRefreshes++);
});
afterEach(() => {
  registration.dispose();
  closeAllPanels();
  removeFakeHost();
});

async function readyBoard() {
  const panel = openBoard(h.context, PROJECT, { tab: 'board' });
  const view = viewOf(panel);
  await view.send({ type: 'ready' });
  view.posted.length = 0;
  h.rt.runs.length = 0;
  return { panel, view };
}

const runLines = () => h.rt.runs.map((run) => argsOf(run).join(' '));
const dialogButton = (label: string) =>
  [...h.page.document.querySelectorAll<HTMLButtonElement>('.dialog-buttons button')].find((button) => button.textContent === label);

describe('the board panel', () => {
  test('story changes run one after another; success posts the story and its detail, failure the story as it was', async () => {
    const first = held();
    answerBy(h.rt, { ...READS, 'story S-1': () => first.outcome, 'story S-2': failure('the Portal refused') });
    const { panel, view } = await readyBoard();
    await view.send({ type: 'changeStory', storyId: 'S-1', change: { status: 'Done', points: 2.5, type: 'Epic', level: 'backlog', tasks: ['  ', ' Write '] } });
    await view.send({ type: 'changeStory', storyId: 'S-2', change: { title: 'Invoice totals', points: 0 } });
    assert.deepEqual(runLines(), ['story S-1 --set-status Done --set-level backlog --add-task Write'], 'the second waits for the first');

    const changed = { ...S1, status: 'Done', storyLevel: 'Backlog', numberOfTasks: 1 };
    first.finish(json({ story: changed, tasks: [{ title: 'Write', isDone: false }], message: 'Changed status Done.' }));
    await flush(16);
    assert.deepEqual(runLines().at(-1), 'story S-2 --set-title Invoice totals --set-points 0');
    assert.deepEqual(view.posted, [
      { type: 'storyChanged', story: changed, message: 'Changed status Done.' },
      { type: 'story', detail: { story: changed, tasks: [{ title: 'Write', isDone: false }] } },
      { type: 'storyFailed', storyId: 'S-2', message: 'the Portal refused', original: S2 },
    ]);
    assert.deepEqual(panel.stories.get('S-1'), changed);
    assert.equal(portalRefreshes, 1, 'only after a change that was saved');
  });

  test('a new story: the board is read again and shows it with the notice; a failure says so and frees the form', async () => {
    answerBy(h.rt, {
      ...READS,
      'story --create': (run) =>
        argsOf(run).includes('--set-type')
          ? json({ story: { storyId: 'S-3', title: 'Print' }, tasks: [], message: 'Created S-3.' })
          : failure('a story needs a title'),
    });
    const { view } = await readyBoard();
    await view.send({ type: 'createStory', story: { title: ' Print ', type: 'Bug', level: 'Active', points: 2, description: 'A slip' } });
    assert.deepEqual(runLines(), ['story --create Print --set-description A slip --set-points 2 --set-type bug --set-level active', 'story --all', 'story --statuses', 'epic']);
    assert.deepEqual(view.types(), ['loading', 'board', 'show', 'notice']);
    assert.deepEqual(view.posted.slice(2), [{ type: 'show', tab: 'board', story: 'S-3' }, { type: 'notice', message: 'Created S-3.' }]);
    assert.equal(portalRefreshes, 1);

    view.posted.length = 0;
    await view.send({ type: 'createStory', story: { title: 'Again' } });
    assert.deepEqual(view.posted, [{ type: 'notice', message: 'Could not create the story.' }]);
    assert.deepEqual(notificationTexts(h.page, 'error'), ['Could not create the story: a story needs a title']);
    await view.send({ type: 'createStory', story: { title: '   ' } });
    assert.equal(h.rt.runs.length, 5, 'a story without a title is not sent');
  });

  test('epics: created and changed with their words; deleted only once the user has said Delete', async () => {
    answerBy(h.rt, {
      ...READS,
      'epic --create': json({ epics: [...EPICS, { epicId: 'E-2', name: 'Mobile' }], message: 'Created the epic E-2.' }),
      'epic E-1 --set-objective': failure('the epic is locked'),
      'epic E-1 --delete': json({ epics: [], message: 'Deleted the epic E-1.' }),
    });
    const { view } = await readyBoard();
    await view.send({ type: 'createEpic', name: ' Mobile ', objective: ' Orders on the road ' });
    assert.deepEqual(view.posted, [{ type: 'epics', epics: [...EPICS, { epicId: 'E-2', name: 'Mobile' }], message: 'Created the epic E-2.' }]);
    await view.send({ type: 'changeEpic', epicId: 'E-1', change: { objective: 'Money back' } });
    assert.deepEqual(view.posted.at(-1), { type: 'notice', message: 'Could not change the epic.' });
    assert.deepEqual(notificationTexts(h.page, 'error'), ['Could not change the epic: the epic is locked']);

    const deleting = view.send({ type: 'deleteEpic', epicId: 'E-1', name: 'Refunds' });
    await flush();
    assert.equal(h.page.document.querySelector('.dialog-message')!.textContent, 'Delete the epic Refunds?');
    assert.equal(
      h.page.document.querySelector('.dialog-detail')!.textContent,
      'The epic is deleted in the Mendix Portal for everyone in the app. This cannot be undone here.',
    );
    dialogButton('Cancel')!.click();
    await deleting;
    assert.ok(!runLines().includes('epic E-1 --delete'));
    const again = view.send({ type: 'deleteEpic', epicId: 'E-1', name: 'Refunds' });
    await flush();
    dialogButton('Delete')!.click();
    await again;
    await flush();
    assert.deepEqual(runLines(), ['epic --create Mobile --set-objective Orders on the road', 'epic E-1 --set-objective Money back', 'epic E-1 --delete']);
    assert.deepEqual(view.posted.at(-1), { type: 'epics', epics: [], message: 'Deleted the epic E-1.' });
    assert.equal(portalRefreshes, 2);
  });

  test('one story read: its detail, or storyFailed without a story to put back; ids that look like options never reach qap', async () => {
    answerBy(h.rt, { ...READS, 'story S-1': { story: S1, tasks: [{ title: 'Popup', isDone: true }] }, 'story S-9': failure('the app has no story S-9') });
    const { view } = await readyBoard();
    await view.send({ type: 'openStory', storyId: 'S-1' });
    await view.send({ type: 'openStory', storyId: 'S-9' });
    assert.deepEqual(view.posted, [
      { type: 'story', detail: { schemaVersion: 1, story: S1, tasks: [{ title: 'Popup', isDone: true }] } },
      { type: 'storyFailed', storyId: 'S-9', message: 'the app has no story S-9' },
    ]);
    for (const storyId of ['--all', '-p', '', 42]) {
      await view.send({ type: 'openStory', storyId });
      await view.send({ type: 'changeStory', storyId, change: { status: 'Done' } });
    }
    await view.send({ type: 'changeEpic', epicId: '--delete', change: { name: 'x' } });
    assert.deepEqual(runLines(), ['story S-1', 'story S-9']);
  });

  test('"openUrl" opens https addresses only', async () => {
    answerBy(h.rt, READS);
    const { view } = await readyBoard();
    for (const url of ['http://sprintr.home.mendix.com/link/story/S-1', 'javascript:alert(1)', 'file:///etc/passwd', 42]) await view.send({ type: 'openUrl', url });
    assert.deepEqual(h.host.of('openExternal'), []);
    await view.send({ type: 'openUrl', url: 'https://sprintr.home.mendix.com/link/story/S-1' });
    assert.deepEqual(
      h.host.of('openExternal').map((request) => request.args.url),
      ['https://sprintr.home.mendix.com/link/story/S-1'],
    );
  });
});

test('a queued entry that throws shows its error, and the entries after it still run', async () => {
  h = installPanelHarness();
  const queue = new ChangeQueue();
  const done: string[] = [];
  void queue.add(async () => {
    throw new Error('The panel was closed.');
  });
  await queue.add(async () => void done.push('second'));
  assert.deepEqual(done, ['second']);
  assert.deepEqual(notificationTexts(h.page, 'error'), ['The panel was closed.']);
});
