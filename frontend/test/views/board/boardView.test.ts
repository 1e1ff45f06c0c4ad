// The board view on its real page markup under jsdom: drawing the columns, levels and epics,
// what "show" selects, dragging cards with the optimistic change and its rollback, the details
// that keep what is typed, the forms, and texts from the Portal that stay texts.
import { strict as assert } from 'node:assert';
import { afterEach, beforeEach, describe, mock, test } from 'node:test';
import { boardPage } from '../../../src/extension/portalPanels/boardMarkup';
import { readSaved, writeSaved } from '../../../src/views/board/savedState';
import { startBoard } from '../../../src/views/board/start';
import { key, press, texts } from '../../dom';
import { deliver, installView, type ViewPage } from '../viewPage';

const HOSTILE = '<img src=x onerror="window.ran=1">Cancel';

const BOARD = {
  type: 'board',
  app: 'Order Desk',
  statuses: ['To do', 'In progress', 'Done'],
  stories: [
    { storyId: 'S-1', title: HOSTILE, status: 'In progress', storyType: 'Feature', storyLevel: 'Active', storyPoints: 5, sortId: 20, numberOfTasks: 1 },
    { storyId: 'S-2', title: 'Invoice total', status: 'to do', storyType: 'Bug', storyLevel: 'Active', storyPoints: 3, sortId: 10 },
    { storyId: 'S-3', title: 'Order list is slow', status: 'Blocked', storyType: 'Bug', storyLevel: 'Active' },
    { storyId: 'S-4', title: 'Dark mode', status: 'To do', storyType: 'Feature', storyLevel: 'Backlog', descriptionPlain: '<script>window.ran=2</script>' },
  ],
  epics: [
    { epicId: 'E-1', name: 'Refunds', objective: '<b>Money</b> back', numberOfStories: 2, numberOfStoryPoints: 8 },
    { epicId: 'E-2', name: 'Accounting' },
  ],
};

function bodyOfBoardPage(): string {
  const html = boardPage({ csp: 'qap:', nonce: '0'.repeat(32), script: 'board-webview.js', style: 'webview.css' });
  return /<body>([\s\S]*)<script/.exec(html)![1];
}

let page: ViewPage;
let board: ReturnType<typeof startBoard>;

async function send(...messages: unknown[]): Promise<void> {
  for (const message of messages) deliver(page, message);
  await board.loop.idle();
}

const $ = <T extends Element = HTMLElement>(selector: string) => page.document.querySelector<T>(selector)!;
const $$ = (selector: string) => [...page.document.querySelectorAll<HTMLElement>(selector)];
const columnCards = () => Object.fromEntries($$('.column').map((column) => [column.dataset.status, $$(`.column[data-status="${column.dataset.status}"] .card`).map((card) => card.dataset.id)]));
const posted = (type: string) => page.posted.filter((message) => (message as { type: string }).type === type);

function drag(card: HTMLElement, target: HTMLElement): void {
  const event = (type: string, on: EventTarget) => {
    const made = new page.window.Event(type, { bubbles: true, cancelable: true });
    on.dispatchEvent(made);
    return made;
  };
  event('dragstart', card);
  event('dragenter', target);
  assert.ok(event('dragover', target).defaultPrevented, 'a card of this view may be dropped');
  assert.ok(target.closest('.drop'), 'the target marks itself');
  event('drop', target);
  event('dragend', card);
}

beforeEach(async () => {
  mock.timers.enable({ apis: ['setTimeout'] });
  page = installView(bodyOfBoardPage());
  board = startBoard();
  await send({ type: 'width', width: 360 }, { type: 'loading' });
});
afterEach(() => mock.timers.reset());

describe('the board view', () => {
  test('starts with "ready"; draws the columns, unknown statuses last, the levels and the texts as texts', async () => {
    assert.deepEqual(page.posted, [{ type: 'ready' }]);
    assert.equal($('#status').textContent, 'Reading the Mendix Portal…');
    await send(BOARD);
    assert.equal($('#status').hidden, true);
    assert.equal($('#place').textContent, 'Order Desk');
    assert.deepEqual(columnCards(), { 'To do': ['S-2'], 'In progress': ['S-1'], Done: [], Blocked: ['S-3'] });
    assert.deepEqual(texts($$('.column-header .count')), ['1', '1', '0', '1']);
    assert.equal($('.column[data-status="To do"] .column-header').title, '3 points');
    assert.equal($('.column[data-status="Done"] .empty-column').hidden, false);
    assert.deepEqual(texts($$('#levels .level')), ['Active sprint3', 'Next sprint0', 'In refinement0', 'Backlog1', 'All4']);
    assert.equal($('#levels .level[aria-pressed="true"]').dataset.level, 'Active');
    assert.equal($('#levels .level[data-level="Backlog"]').title, 'Stories in backlog. Drop a card here to move it.');

    const card = $('.card[data-id="S-1"]');
    assert.equal(card.querySelector('.card-title')!.textContent, HOSTILE);
    assert.equal(page.document.querySelector('img, script'), null, 'markup from the Portal is never parsed');
    assert.deepEqual(texts(card.querySelectorAll('.card-facts span:not([hidden])')), ['5 pt', '1 task']);
    assert.ok($('.card[data-id="S-2"]').classList.contains('bug'));
    assert.equal($('#details').hidden, true);
    assert.equal($('#details').style.width, '360px');

    press($('#levels .level[data-level="all"]'), 'click');
    assert.equal(card.querySelector<HTMLElement>('.card-level')!.hidden, false, 'at All the card names its level');
    assert.equal($('.card[data-id="S-4"] .card-facts').hidden, false);
    const search = $<HTMLInputElement>('#search');
    search.value = 'nothing like it';
    search.dispatchEvent(new page.window.Event('input'));
    assert.equal($('.board-empty').textContent, 'No stories match the search.');
    assert.equal($$('.card').length, 0);
  });

  test('"show" at a Backlog story while at Active switches to Backlog and selects it; its detail brings the tasks', async () => {
    await send(BOARD, { type: 'show', tab: 'board', story: 'S-4' });
    assert.equal(board.view.state.level, 'Backlog');
    assert.deepEqual(columnCards()['To do'], ['S-4']);
    assert.ok($('.card[data-id="S-4"]').classList.contains('selected'));
    assert.deepEqual(posted('openStory'), [{ type: 'openStory', storyId: 'S-4' }]);
    assert.equal($('#details').hidden, false);
    assert.equal($('#details h2').textContent, 'Feature S-4');
    assert.equal($<HTMLTextAreaElement>('#details textarea').value, '<script>window.ran=2</script>');
    assert.equal($('#details .tasks p').textContent, 'Reading the tasks…');
    await send({ type: 'story', detail: { story: BOARD.stories[3], tasks: [{ title: 'Pick colours', isDone: true }, { title: '<i>x</i>', isDone: false }] } });
    assert.deepEqual(texts($$('#details .task-list li')), ['✓Pick colours', '○<i>x</i>']);
    assert.ok($('#details .task-list li').classList.contains('done'));

    await send({ type: 'show', epic: 'E-1' });
    assert.equal($('#show-epics').getAttribute('aria-pressed'), 'true');
    assert.equal($('#epics').hidden, false);
    assert.equal($('#board').hidden, true);
    assert.equal($('#details h2').textContent, 'Refunds');
    assert.equal($('#new').textContent, '+ Epic');
  });

  test('a card dragged to another column moves at once, a failure puts it back; its own column sends nothing', async () => {
    await send(BOARD);
    drag($('.card[data-id="S-2"]'), $('.column[data-status="Done"]'));
    assert.deepEqual(posted('changeStory'), [{ type: 'changeStory', storyId: 'S-2', change: { status: 'Done' } }]);
    assert.deepEqual(columnCards().Done, ['S-2']);
    assert.equal($('#status').textContent, 'Saving S-2…');
    assert.equal($$('.drop, .dragging').length, 0);

    await send({ type: 'storyFailed', storyId: 'S-2', message: 'the Portal refused', original: BOARD.stories[1] });
    assert.deepEqual(columnCards()['To do'], ['S-2']);
    assert.equal($('#status').textContent, 'S-2: the Portal refused');
    assert.ok($('#status').classList.contains('error'));

    drag($('.card[data-id="S-2"]'), $('.column[data-status="To do"] .cards'));
    drag($('.card[data-id="S-1"]'), $('#levels .level[data-level="Active"]'));
    assert.equal(posted('changeStory').length, 1, 'a drop on its own column or level');

    drag($('.card[data-id="S-1"]'), $('#levels .level[data-level="NextSprint"]'));
    assert.deepEqual(posted('changeStory')[1], { type: 'changeStory', storyId: 'S-1', change: { level: 'NextSprint' } });
    assert.equal($('.card[data-id="S-1"]'), null, 'it leaves the active sprint');
    assert.deepEqual(texts($$('#levels .count')), ['2', '1', '0', '1', '4']);
    await send({ type: 'storyChanged', story: { ...BOARD.stories[0], storyLevel: 'NextSprint' }, message: 'Changed level Next sprint.' });
    assert.equal($('#status').textContent, 'S-1: Changed level Next sprint.');
    mock.timers.tick(4000);
    assert.equal($('#status').hidden, true, 'notes go after 4 s');
  });

  test('the details keep what is typed over redraws; Save sends only what changed', async () => {
    await send(BOARD, { type: 'show', story: 'S-1' });
    const title = () => $<HTMLInputElement>('#details input[type="text"]');
    const selects = () => $$('#details select') as HTMLSelectElement[];
    assert.deepEqual(selects().map((select) => select.value), ['In progress', 'Active', 'Feature']);
    title().value = 'Cancel an open order';
    await send(BOARD, { type: 'story', detail: { story: BOARD.stories[0], tasks: [] } });
    assert.equal(title().value, 'Cancel an open order', 'the tasks come without touching the fields');
    assert.equal($('#details .tasks p').textContent, 'No tasks.');
    await send(BOARD);
    assert.equal(title().value, 'Cancel an open order', 'the same board keeps the pane as it is');

    $<HTMLInputElement>('#details input[type="number"]').value = '2.5';
    selects()[0].value = 'Done';
    press([...$$('#details button')].find((button) => button.textContent === 'Save')!, 'click');
    assert.deepEqual(posted('changeStory').at(-1), { type: 'changeStory', storyId: 'S-1', change: { title: 'Cancel an open order', status: 'Done' } });
    assert.equal(title().value, 'Cancel an open order');
    assert.deepEqual(columnCards().Done, ['S-1']);
    press([...$$('#details button')].find((button) => button.textContent === 'Save')!, 'click');
    assert.equal($('#status').textContent, 'Nothing changed.');

    const task = $<HTMLInputElement>('#details .inline-form input');
    task.value = '  Mail the customer ';
    key(task, 'Enter');
    assert.deepEqual(posted('changeStory').at(-1), { type: 'changeStory', storyId: 'S-1', change: { tasks: ['Mail the customer'] } });
    assert.deepEqual(texts($$('#details .task-list li')), ['○Mail the customer']);
    assert.equal($('.card[data-id="S-1"] .tasks-count').textContent, '2 tasks');
    await send({ type: 'storyFailed', storyId: 'S-1', message: 'no', original: BOARD.stories[0] });
    assert.equal($('#details .tasks p').textContent, 'No tasks.', 'the task that was not added is gone again');
    assert.equal($('.card[data-id="S-1"] .tasks-count').textContent, '1 task');

    press($('#details .close'), 'click');
    assert.equal($('#details').hidden, true);
  });

  test('the new-story form: the level shown (Backlog at All), a title needed, and a failed creation leaves it usable', async () => {
    await send(BOARD);
    press($('#levels .level[data-level="all"]'), 'click');
    press($('#new'), 'click');
    assert.equal($('#details h2').textContent, 'New story');
    assert.equal(page.document.activeElement, $('#details input[type="text"]'));
    assert.deepEqual(($$('#details select') as HTMLSelectElement[]).map((select) => select.value), ['Feature', 'Backlog']);
    const create = [...$$('#details button')].find((button) => button.textContent === 'Create story') as HTMLButtonElement;
    press(create, 'click');
    assert.equal($('#status').textContent, 'A story needs a title.');
    $<HTMLInputElement>('#details input[type="text"]').value = ' Print a packing slip ';
    $<HTMLInputElement>('#details input[type="number"]').value = '-1';
    press(create, 'click');
    assert.deepEqual(posted('createStory'), [{ type: 'createStory', story: { title: 'Print a packing slip', type: 'Feature', level: 'Backlog' } }]);
    assert.deepEqual([create.disabled, create.textContent], [true, 'Creating…']);
    await send({ type: 'notice', message: 'Could not create the story.' });
    assert.deepEqual([create.disabled, create.textContent], [false, 'Create story']);
    assert.equal($<HTMLInputElement>('#details input[type="text"]').value, ' Print a packing slip ');
  });

  test('a long column holds its first cards, takes more when scrolled to its end, and always the selected one', async () => {
    const stories = Array.from({ length: 100 }, (_, i) => ({ storyId: `S-${i}`, title: `Story ${i}`, status: 'To do', storyLevel: 'Active', sortId: i }));
    await send({ ...BOARD, stories });
    const cards = () => $$('.column[data-status="To do"] .card').length;
    assert.equal(cards(), 40);
    assert.equal($('.column[data-status="To do"] .count').textContent, '100');
    $('.column[data-status="To do"] .cards').dispatchEvent(new page.window.Event('scroll'));
    assert.equal(cards(), 80);
    await send({ type: 'show', story: 'S-95' });
    assert.equal(cards(), 96);
    assert.ok($('.card[data-id="S-95"]').classList.contains('selected'));
  });

  test('the epics: the count of those found, selecting, saving, deleting; a new epic closes its form', async () => {
    await send(BOARD);
    press($('#show-epics'), 'click');
    assert.equal($('#search').getAttribute('placeholder'), 'Search epics');
    assert.equal($('.epic-count').textContent, '2 epics');
    assert.deepEqual(texts($$('.portal-table tbody tr')[1].querySelectorAll('td')), ['AccountingE-2', '', '0', '0']);
    assert.equal($('.portal-table .objective').textContent, '<b>Money</b> back');
    const search = $<HTMLInputElement>('#search');
    search.value = 'money';
    search.dispatchEvent(new page.window.Event('input'));
    assert.equal($('.epic-count').textContent, '1 of 2 epics');
    key($$('.portal-table tbody tr')[0], 'Enter');
    assert.ok($$('.portal-table tbody tr')[0].classList.contains('selected'));
    assert.equal($('#details p.dim').textContent, '2 stories · 8 points · E-1');
    $<HTMLInputElement>('#details input').value = 'Refunds and returns';
    press([...$$('#details button')].find((button) => button.textContent === 'Save')!, 'click');
    assert.deepEqual(posted('changeEpic'), [{ type: 'changeEpic', epicId: 'E-1', change: { name: 'Refunds and returns' } }]);
    assert.equal($('#status').textContent, 'Saving the epic…');
    press([...$$('#details button')].find((button) => button.textContent === 'Delete…')!, 'click');
    assert.deepEqual(posted('deleteEpic'), [{ type: 'deleteEpic', epicId: 'E-1', name: 'Refunds' }]);
    await send({ type: 'epics', epics: [BOARD.epics[1]], message: 'Deleted the epic E-1.' });
    assert.equal($('#details').hidden, true, 'the epic is gone');

    press($('#new'), 'click');
    assert.equal($('#details h2').textContent, 'New epic');
    await send({ type: 'epics', epics: [BOARD.epics[1], { epicId: 'E-3', name: 'Mobile' }], message: 'Created the epic E-3.' });
    assert.equal($('#details').hidden, true);
    assert.equal($('#status').textContent, 'Created the epic E-3.');
    search.value = '';
    search.dispatchEvent(new page.window.Event('input'));
    assert.equal($('.epic-count').textContent, '2 epics');
  });
});

test('the saved state: the tab and level, else the defaults', () => {
  let stored: unknown;
  const api = { getState: () => stored, setState: (state: unknown) => void (stored = state) };
  assert.deepEqual(readSaved(api), { tab: 'board', level: 'Active' });
  writeSaved(api, { tab: 'epics', level: 'all' });
  assert.deepEqual(readSaved(api), { tab: 'epics', level: 'all' });
  stored = { tab: 'feedback', level: 'Someday' };
  assert.deepEqual(readSaved(api), { tab: 'board', level: 'Active' });
});
