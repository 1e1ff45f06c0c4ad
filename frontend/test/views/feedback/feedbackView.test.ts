// The feedback view on its real page: the table and its filters, selecting an item, the details
// as they fill in, setting a status, and feedback texts that hold markup.
import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { feedbackPage } from '../../../src/extension/portalPanels/feedbackMarkup';
import { FeedbackView, findFeedbackPage } from '../../../src/views/feedback/feedbackView';
import { SlicedWork } from '../../../src/views/shared/slices';
import { press, texts } from '../../dom';
import { installView, pageBody } from '../viewPage';

const SHOT = '/data/feedback/abc/u-17/feedback-17-screenshot.png';
const ITEMS = [
  {
    uuid: 'u-17',
    displayId: 17,
    subject: 'Cancel does nothing',
    description: 'When I press Cancel\nnothing happens.',
    status: 'Inbox',
    priority: { label: 'High', value: 3 },
    issueType: 'Bug',
    tags: [{ label: 'orders' }],
    page: 'Sales.Order_NewEdit',
    pageName: 'Edit order',
    submitterDisplayName: 'Mila',
    submitterEmail: 'mila@example.com',
    environmentURL: 'https://orderdesk.example.com',
    submissionDate: '2025-05-12T09:14:00Z',
  },
  { uuid: 'u-19', displayId: 19, description: ' Show all stock \nat once', status: 'Planned', priority: 'Low', page: 'Inventory.Gone', pageFound: false, storyId: 'S-103', storyUrl: 'https://example.com/S-103' },
  { uuid: 'u-21', displayId: 21, subject: 'Typo', status: 'Closed', closedDate: '2025-05-06T08:00:00Z', priority: { label: 'Urgent' } },
];

function view(items: unknown[] = ITEMS, all = true) {
  const page = installView(pageBody(feedbackPage));
  const posts: Record<string, unknown>[] = [];
  const feedback = new FeedbackView(findFeedbackPage(), (message) => posts.push(message as Record<string, unknown>));
  const document = page.document;
  const rows = () => [...document.querySelectorAll<HTMLTableRowElement>('#list tbody tr')];
  const shown = () => rows().filter((row) => !row.hidden);
  const details = () => document.getElementById('details')!;
  return { page, document, posts, feedback, rows, shown, details, ready: feedback.receive({ type: 'feedback', app: 'Order Desk', items, all }) };
}

const change = (element: HTMLInputElement | HTMLSelectElement, value: string) => {
  element.value = value;
  element.dispatchEvent(new Event(element.tagName === 'SELECT' ? 'change' : 'input', { bubbles: true }));
};

describe('the feedback list', () => {
  test('one row per item with its number, subject, sender, page, priority badge, status and date; closed rows marked', async () => {
    const { document, rows, ready } = view();
    await ready;
    assert.equal(document.getElementById('place')!.textContent, 'Order Desk');
    assert.deepEqual(texts(document.querySelectorAll('#list th')), ['#', 'Subject', 'Page', 'Priority', 'Status', 'Sent']);
    const [first, second, third] = rows();
    assert.deepEqual(
      [...first.cells].map((cell) => cell.textContent),
      ['#17', 'Cancel does nothingMila', 'Sales.Order_NewEdit', 'High', 'Inbox', new Intl.DateTimeFormat(undefined, { dateStyle: 'medium' }).format(new Date('2025-05-12T09:14:00Z'))],
    );
    assert.equal(first.querySelector('.priority')!.className, 'priority priority-high');
    assert.equal(second.cells[1].textContent, '(no subject)', 'the table does not make a subject of the description');
    assert.equal(third.classList.contains('closed'), true);
    assert.equal(document.getElementById('count')!.textContent, '3 items');
  });

  test('the filters are refilled with every list, keep a choice still offered, and with the search hide rows', async () => {
    const { document, shown, feedback, ready } = view();
    await ready;
    const status = document.querySelector<HTMLSelectElement>('#status-filter')!;
    const priority = document.querySelector<HTMLSelectElement>('#priority-filter')!;
    assert.deepEqual(texts(status.options), ['Any status', 'Closed', 'Inbox', 'Planned']);
    assert.deepEqual(texts(priority.options), ['Any priority', 'Urgent', 'High', 'Low']);
    change(priority, 'High');
    assert.deepEqual(shown().map((row) => row.cells[0].textContent), ['#17']);
    assert.equal(document.getElementById('count')!.textContent, '1 of 3 items');
    change(priority, '');
    change(document.querySelector<HTMLInputElement>('#search')!, 'STOCK show');
    assert.deepEqual(shown().map((row) => row.cells[0].textContent), ['#19']);
    change(document.querySelector<HTMLInputElement>('#search')!, 'nothing matches this');
    assert.equal(document.querySelector('#list table')!.hasAttribute('hidden'), true);
    assert.equal(document.querySelector('#list .empty-list')!.textContent, 'No items match the filters.');

    change(document.querySelector<HTMLInputElement>('#search')!, '');
    change(status, 'Planned');
    await feedback.receive({ type: 'feedback', app: 'Order Desk', items: ITEMS.slice(1), all: true });
    assert.equal(status.value, 'Planned', 'still offered');
    change(priority, 'Urgent');
    await feedback.receive({ type: 'feedback', app: 'Order Desk', items: ITEMS.slice(1, 2), all: true });
    assert.equal(priority.value, '', 'Urgent is gone from the list');
  });

  test('the empty texts depend on whether closed items were read; the box and Refresh ask for a read', async () => {
    const { document, posts, feedback, ready } = view([], false);
    await ready;
    const empty = () => document.querySelector('#list .empty-list')!.textContent;
    assert.equal(empty(), 'No open feedback. Tick Closed too to see the closed items.');
    const closed = document.querySelector<HTMLInputElement>('#closed')!;
    assert.equal(closed.checked, false);
    closed.checked = true;
    closed.dispatchEvent(new Event('change'));
    document.getElementById('refresh')!.click();
    assert.deepEqual(posts, [{ type: 'refresh', all: true }, { type: 'refresh', all: true }]);
    await feedback.receive({ type: 'feedback', app: 'Order Desk', items: [], all: true });
    assert.equal(empty(), 'The app has no feedback yet. Users send it with the Feedback widget on the pages of the app.');
    assert.equal(document.getElementById('count')!.textContent, '0 items');
  });

  test('a long list is built in slices, and a newer list overtakes one still being built', async () => {
    const many = Array.from({ length: 4000 }, (_, index) => ({ uuid: `u-${index}`, displayId: index, subject: `Item ${index}`, status: 'Inbox' }));
    const { rows, feedback, ready } = view(many);
    const newer = feedback.receive({ type: 'feedback', app: 'Order Desk', items: ITEMS, all: true });
    await Promise.all([ready, newer]);
    assert.equal(rows().length, 3);

  });

  test('sliced work gives the page its turn between slices and stops when a newer run starts', async () => {
    const work = new SlicedWork();
    let turn = false;
    setTimeout(() => (turn = true), 0);
    const seen: [number, boolean][] = [];
    const first = work.run([1, 2, 3, 4], (item) => seen.push([item, turn]), 0);
    assert.deepEqual(seen, [[1, false]], 'the first item at once');
    const second = work.run(['a'], () => seen.push([0, turn]), 0);
    assert.deepEqual(await Promise.all([first, second]), [false, true]);
    assert.deepEqual(seen, [[1, false], [0, false]], 'the older run stopped at its next slice');
    assert.equal(await work.run([1, 2, 3], (item) => seen.push([item, turn]), 0), true);
    assert.deepEqual(seen.slice(2), [[1, true], [2, true], [3, true]]);
  });
});

describe('the details of an item', () => {
  test('selecting asks for the item and shows what the list knows; the fetched item adds its screenshot and files', async () => {
    const { document, posts, rows, details, feedback, ready } = view();
    await ready;
    assert.equal(details().hidden, true);
    press(rows()[0], 'click');
    assert.deepEqual(posts.at(-1), { type: 'openItem', uuid: 'u-17' });
    assert.equal(rows()[0].classList.contains('selected'), true);
    assert.equal(details().hidden, false);
    assert.equal(details().querySelector('h2')!.textContent, '#17 Cancel does nothing');
    assert.deepEqual(texts(details().querySelectorAll('.badges > *')), ['High', 'Bug', 'orders']);
    assert.equal(details().querySelector('.description')!.textContent, 'When I press Cancel\nnothing happens.');
    assert.ok(texts(details().querySelectorAll('p.dim')).includes('Reading the item and its screenshot…'));
    assert.deepEqual(texts(details().querySelectorAll('.facts dt')), ['Sent by', 'Sent', 'Page', 'Environment']);
    assert.equal(details().querySelector('.facts dd')!.textContent, 'Mila <mila@example.com>');

    const files = [SHOT, '/data/feedback/abc/u-17/console.txt'];
    await feedback.receive({ type: 'item', item: { ...ITEMS[0], files }, screenshot: 'qap://qap.localhost/file?path=shot' });
    const image = details().querySelector<HTMLImageElement>('.screenshot img')!;
    assert.equal(image.getAttribute('src'), 'qap://qap.localhost/file?path=shot');
    assert.equal(image.alt, 'Screenshot that came with the feedback');
    image.click();
    assert.deepEqual(posts.at(-1), { type: 'openFile', path: SHOT });
    const attachments = details().querySelectorAll<HTMLButtonElement>('.attachments button');
    assert.deepEqual(texts(attachments), ['console.txt']);
    attachments[0].click();
    assert.deepEqual(posts.at(-1), { type: 'openFile', path: files[1] });
    assert.equal(texts(details().querySelectorAll('p.dim')).includes('Reading the item and its screenshot…'), false);

    [...details().querySelectorAll<HTMLButtonElement>('.facts button')][0].click();
    assert.deepEqual(posts.at(-1), { type: 'openUrl', url: 'https://orderdesk.example.com' });
    details().querySelector<HTMLButtonElement>('.actions button:nth-child(2)')!.click();
    assert.deepEqual(posts.at(-1), { type: 'copyPrompt', uuid: 'u-17' });
    details().querySelector<HTMLButtonElement>('.close')!.click();
    assert.equal(details().hidden, true);
    assert.equal(rows()[0].classList.contains('selected'), false);
    assert.equal(document.querySelectorAll('.selected').length, 0);
  });

  test('an item without subject is titled by its description; a page that is gone disables Open with the reason', async () => {
    const { details, feedback, posts, ready } = view();
    await ready;
    await feedback.receive({ type: 'show', uuid: 'u-19' });
    assert.deepEqual(posts.at(-1), { type: 'openItem', uuid: 'u-19' });
    assert.equal(details().querySelector('h2')!.textContent, '#19 Show all stock');
    const [open, , story] = details().querySelectorAll<HTMLButtonElement>('.actions button');
    assert.equal(open.textContent, 'Open Inventory.Gone');
    assert.equal(open.disabled, true);
    assert.equal(open.title, 'The project has no page Inventory.Gone; it may have been renamed or removed.');
    assert.equal(story.title, 'S-103');
    story.click();
    assert.deepEqual(posts.at(-1), { type: 'openUrl', url: 'https://example.com/S-103' });
  });

  test('setting a status: the choice, or "Other…" with a typed one; the answer keeps the screenshot and notes the change', async () => {
    const { document, details, feedback, posts, rows, ready } = view();
    await ready;
    press(rows()[0], 'click');
    await feedback.receive({ type: 'item', item: { ...ITEMS[0], files: [SHOT] }, screenshot: 'qap://shot' });
    const form = () => details().querySelector('.inline-form')!;
    const choice = () => form().querySelector('select')!;
    assert.deepEqual(texts(choice().options), ['Closed', 'Inbox', 'Planned', 'Other…']);
    assert.equal(choice().value, 'Inbox');
    form().querySelector('button')!.click();
    assert.equal(posts.at(-1)!.type, 'openItem', 'the same status changes nothing');

    change(choice(), '');
    const typed = form().querySelector('input')!;
    assert.equal(typed.hidden, false);
    assert.equal(document.activeElement, typed);
    typed.value = '  Triage ';
    form().querySelector('button')!.click();
    assert.deepEqual(posts.at(-1), { type: 'setStatus', uuid: 'u-17', status: 'Triage' });
    assert.equal(document.getElementById('status')!.textContent, 'Setting the status to Triage…');

    await feedback.receive({ type: 'item', item: { ...ITEMS[0], status: 'Triage', files: [SHOT] }, screenshot: 'qap://shot', message: 'Status set to Triage.' });
    assert.equal(document.getElementById('status')!.textContent, '#17 Status set to Triage.');
    assert.equal(rows()[0].cells[4].textContent, 'Triage');
    assert.equal(rows()[0].classList.contains('selected'), true, 'the new row is still the selected one');
    assert.equal(details().querySelector('.screenshot img')!.getAttribute('src'), 'qap://shot');
    assert.equal(choice().value, 'Triage');
    assert.deepEqual(texts(document.querySelector('#status-filter')!.querySelectorAll('option')), ['Any status', 'Closed', 'Inbox', 'Planned'], 'the filter waits for the next read');
  });

  test('a failure for the selected item shows instead of the reading note, in the pane and the status line', async () => {
    const { document, details, feedback, rows, ready } = view();
    await ready;
    press(rows()[1], 'click');
    await feedback.receive({ type: 'itemFailed', uuid: 'u-19', message: 'Could not change the status: refused' });
    assert.equal(details().querySelector('.error-text')!.textContent, 'Could not change the status: refused');
    assert.equal(texts(details().querySelectorAll('p.dim')).includes('Reading the item and its screenshot…'), false);
    const status = document.getElementById('status')!;
    assert.equal(status.classList.contains('error'), true);
    press(rows()[0], 'click');
    assert.equal(details().querySelector('.error-text'), null, 'another selection starts without the error');
    await feedback.receive({ type: 'feedback', app: 'Order Desk', items: ITEMS.slice(1), all: true });
    assert.equal(details().hidden, true, 'an item gone from the list is no longer selected');
  });
});

describe('feedback texts are shown as text', () => {
  test('markup in any field stays text and runs nothing', async () => {
    const hostile = '<img src=x onerror="window.ran = 1"><script>window.ran = 2</script>';
    const item = {
      uuid: 'u-x',
      displayId: '<b>1</b>',
      subject: hostile,
      description: hostile,
      status: hostile,
      priority: { label: hostile },
      issueType: hostile,
      tags: [{ label: hostile }],
      page: hostile,
      pageName: hostile,
      submitterDisplayName: hostile,
      environmentURL: hostile,
      submissionDate: hostile,
    };
    const { page, document, details, rows, feedback, ready } = view([item]);
    await ready;
    press(rows()[0], 'click');
    await feedback.receive({ type: 'item', item: { ...item, files: [`/f/${hostile}`] }, screenshot: null, message: hostile });
    for (const root of [document.getElementById('list')!, details()]) {
      assert.equal(root.querySelector('img, script, b'), null);
    }
    assert.ok(rows()[0].textContent!.includes(hostile));
    assert.equal(details().querySelector('.description')!.textContent, hostile);
    assert.equal((page.window as unknown as { ran?: number }).ran, undefined);
  });
});
