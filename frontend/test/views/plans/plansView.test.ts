// The plans view on its real page: the list with progress bars and the folding archive, one plan
// with its checked references and their explanations, an archived plan, and the selection.
import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { plansPage } from '../../../src/extension/portalPanels/plansMarkup';
import { explanation } from '../../../src/views/plans/explanations';
import type { CheckedRef } from '../../../src/views/plans/plansData';
import { findPlansPage, PlansView } from '../../../src/views/plans/plansView';
import { settle, texts } from '../../dom';
import { installView, pageBody } from '../viewPage';

const ORDER = { kind: 'entity', name: 'Sales.Order' };

const S1 = {
  story: 'S-1',
  title: 'Cancel orders',
  file: '.qap/plans/S-1.md',
  relatedStories: [],
  complete: true,
  itemsDone: 1,
  itemsTotal: 1,
  items: [{ section: '', done: true, text: 'Add a status', line: 3, refs: [{ status: 'resolved', text: 'entity:Sales.Order', ref: ORDER }] }],
};
const S2 = {
  story: 'S-2',
  title: 'Refunds',
  file: '.qap/plans/S-2.md',
  relatedStories: ['S-1', 'S-7'],
  complete: false,
  itemsDone: 1,
  itemsTotal: 4,
  items: [
    {
      section: 'Model',
      done: true,
      text: 'Refund entity',
      line: 5,
      refs: [
        {
          status: 'resolved',
          text: 'entity:Sales.Order',
          ref: ORDER,
          annotations: [{ tag: 'FIXME', text: 'Check <b>rounding</b>', story: 'S-2', author: 'Ann', created: '2025-05-01T10:00:00Z' }],
        },
        { status: 'missing', text: 'entity:Sales.Refund', ref: { kind: 'entity', name: 'Sales.Refund' } },
      ],
    },
    { section: 'Model', done: false, text: 'Second', line: 6, refs: [{ status: 'ambiguous', text: 'page:Order', ref: { kind: 'page', name: 'Order' }, candidates: ['Sales.Order', 'Admin.Order'] }] },
    { section: 'Logic', done: false, text: 'Third', line: 9, refs: [{ status: 'stale', text: 'step:Sales.ACT#4', ref: { kind: 'step', name: 'Sales.ACT', step: '4' }, movedTo: '#7' }] },
  ],
};
const EMPTY = { story: 'S-3', title: 'Nothing yet', file: '.qap/plans/S-3.md', relatedStories: [], complete: false, itemsDone: 0, itemsTotal: 0, items: [] };
const OLD = { story: 'S-9', title: 'Old work', file: '.qap/plans/archive/S-9.md', relatedStories: [], items: [{ section: 'Done', text: 'It was done', refs: [ORDER] }] };

function view(state?: unknown) {
  const page = installView(pageBody(plansPage), state);
  const posts: Record<string, unknown>[] = [];
  const plans = new PlansView(findPlansPage(), (message) => posts.push(message as Record<string, unknown>));
  const document = page.document;
  const rows = () => [...document.querySelectorAll<HTMLButtonElement>('.plan-row')];
  const archiveSection = () => document.querySelector<HTMLDetailsElement>('.plan-archive');
  const content = () => document.querySelector('#document .content')!;
  return { page, document, posts, plans, rows, archiveSection, content };
}

const message = (selected: unknown, plans: unknown[] = [S1, S2, EMPTY], archived: unknown[] = [OLD]) => ({ type: 'plans', plans, archived, selected });

describe('the explanations of references', () => {
  const ref = (fields: Partial<CheckedRef>): CheckedRef => ({ status: 'resolved', text: '', ref: undefined, movedTo: '', summary: '', candidates: [], annotations: [], ...fields });
  test('stale steps, missing elements and candidates, in that order', () => {
    const cases: [Partial<CheckedRef>, string][] = [
      [{}, ''],
      [{ status: 'stale', movedTo: '#7' }, 'The step is #7 now.'],
      [{ status: 'stale', movedTo: '#7', summary: 'Commit' }, 'The step is #7 now.'],
      [{ status: 'stale', summary: 'Commit' }, 'This step is “Commit” now.'],
      [{ status: 'missing' }, 'Not in the model yet.'],
      [{ status: 'missing', candidates: ['Sales.Order', 'Sales.Orders'] }, 'Did you mean Sales.Order, Sales.Orders?'],
      [{ status: 'ambiguous', candidates: ['A.X', 'B.X'] }, 'Did you mean A.X, B.X?'],
    ];
    for (const [fields, expected] of cases) assert.equal(explanation(ref(fields)), expected, JSON.stringify(fields));
  });
});

describe('the list of plans', () => {
  test('rows with counts and bars; a plan without items has a full bar; the archive folds and is closed by default', () => {
    const { document, rows, archiveSection, plans } = view();
    plans.receive(message({ story: 'S-2', archived: false }));
    assert.deepEqual(
      rows().map((row) => [row.querySelector('strong')!.textContent, row.querySelector('.plan-count')?.textContent, row.querySelector<HTMLElement>('.plan-bar-done')?.style.width]),
      [
        ['S-1', '✓ 1/1', '100%'],
        ['S-2', '1/4', '25%'],
        ['S-3', '0/0', '100%'],
        ['S-9', undefined, undefined],
      ],
    );
    assert.equal(rows()[0].querySelector('.plan-count')!.className, 'plan-count complete');
    assert.deepEqual(texts(document.querySelectorAll('.plan-row-title')), ['Cancel orders', 'Refunds', 'Nothing yet', 'Old work']);
    assert.equal(rows()[1].classList.contains('selected'), true);
    assert.equal(archiveSection()!.querySelector('summary')!.textContent, 'Archived (1)');
    assert.equal(archiveSection()!.open, false);

    plans.receive(message(null, [], []));
    assert.equal(document.querySelector('.plan-list')!.textContent, 'No active plans.');
    assert.equal(archiveSection(), null);
    assert.equal(document.getElementById('name')!.textContent, 'Plans');
    assert.match(document.getElementById('document')!.textContent!, /^There are no plans yet\. A plan is a file \.qap\/plans\/<STORY>\.md/);
  });

  test('the archive is unfolded for an archived selection unless the user folded it before; folding is saved', async () => {
    const first = view();
    first.plans.receive(message({ story: 'S-9', archived: true }));
    assert.equal(first.archiveSection()!.open, true);
    await settle();
    assert.equal(first.page.savedState(), undefined, 'unfolding for the selection is not the user\'s choice');
    first.archiveSection()!.open = false;
    await settle();
    assert.deepEqual(first.page.savedState(), { archiveOpen: false });

    const again = view({ archiveOpen: false });
    again.plans.receive(message({ story: 'S-9', archived: true }));
    assert.equal(again.archiveSection()!.open, false, 'the saved choice wins');
    const opened = view({ archiveOpen: true });
    opened.plans.receive(message({ story: 'S-1', archived: false }));
    assert.equal(opened.archiveSection()!.open, true);
  });

  test('a click selects the plan, tells the panel and shows it, changing only the rows\' classes', () => {
    const { rows, posts, plans, content } = view();
    plans.receive(message({ story: 'S-2', archived: false }));
    const before = rows();
    before[0].click();
    assert.deepEqual(posts, [{ type: 'select', story: 'S-1', archived: false }]);
    assert.deepEqual(rows(), before, 'the same rows');
    assert.deepEqual(before.map((row) => row.classList.contains('selected')), [true, false, false, false]);
    assert.equal(content().querySelector('.banner')!.textContent, 'Complete: all 1 items are done. The plan can be archived.');
  });
});

describe('a plan', () => {
  test('header, banner, sections, items and reference rows with explanations and annotations; references open', () => {
    const { document, posts, plans, content } = view();
    plans.receive(message({ story: 's-2', archived: false }));
    assert.equal(document.getElementById('name')!.textContent, 'S-2  Refunds');
    assert.equal(document.getElementById('place')!.textContent, '.qap/plans/S-2.md · related: S-1, S-7');
    const archive = document.querySelector<HTMLButtonElement>('#archive')!;
    assert.equal(archive.hidden, false);
    assert.equal(archive.title, 'Not every item is done: archiving needs confirmation');
    assert.equal(content().querySelector('.banner')!.className, 'banner verify-summary');
    assert.equal(content().querySelector('.banner')!.textContent, '1 of 4 items done.');
    assert.deepEqual(texts(content().querySelectorAll('h3')), ['Model', 'Logic']);
    const items = [...content().querySelectorAll('.verify-item')];
    assert.deepEqual(items.map((item) => item.className), ['attribute verify-item done', 'attribute verify-item', 'attribute verify-item']);
    assert.equal(items[0].firstElementChild!.textContent, '✓Refund entity  line 5');
    assert.equal(items[1].querySelector('.verify-mark')!.textContent, '○');

    const refs = [...content().querySelectorAll('.verify-ref')];
    assert.deepEqual(
      refs.map((ref) => [ref.className, ref.querySelector('.verify-status')!.textContent, ref.querySelector('code, button')!.tagName, ref.querySelector(':scope > .dim')?.textContent]),
      [
        ['verify-ref resolved', 'ok', 'BUTTON', undefined],
        ['verify-ref missing', 'missing', 'CODE', 'Not in the model yet.'],
        ['verify-ref ambiguous', 'ambiguous', 'BUTTON', 'Did you mean Sales.Order, Admin.Order?'],
        ['verify-ref stale', 'stale', 'BUTTON', 'The step is #7 now.'],
      ],
    );
    assert.equal(refs[0].querySelector('.overlay-note')!.textContent, 'FIXME Check <b>rounding</b> (S-2) — Ann, 2025-05-01');
    assert.equal(refs[0].querySelector('b'), null);
    const open = refs[0].querySelector<HTMLButtonElement>('button')!;
    assert.equal(open.title, 'Open it in its diagram');
    open.click();
    archive.click();
    assert.deepEqual(posts, [
      { type: 'open', ref: ORDER },
      { type: 'archive', story: 'S-2' },
    ]);
  });

  test('a plan without items hints at the reference form; an archived plan shows plain references that cannot be clicked', () => {
    const { document, posts, plans, content } = view();
    plans.receive(message({ story: 'S-3', archived: false }));
    assert.equal(content().querySelector('p.dim')!.textContent, 'The plan names no elements yet: write them as [entity:Module.Entity].');
    plans.receive(message({ story: 'S-9', archived: true }));
    assert.equal(document.querySelector<HTMLButtonElement>('#archive')!.hidden, true);
    assert.equal(content().querySelector('.banner')!.className, 'banner verify-summary complete');
    assert.equal(content().querySelector('.banner')!.textContent, 'Archived. Its references are not looked up any more.');
    assert.deepEqual(texts(content().querySelectorAll('h3')), ['Done']);
    assert.equal(content().querySelector('.verify-ref')!.textContent, 'entity:Sales.Order');
    assert.equal(content().querySelector('button'), null);
    document.querySelector<HTMLButtonElement>('#archive')!.click();
    assert.deepEqual(posts, [], 'an archived plan is not archived again');
  });

  test('the status line: reading, failures, and cleared by the next plans', () => {
    const { document, plans } = view();
    const status = document.getElementById('status')!;
    plans.receive({ type: 'loading' });
    assert.equal(status.textContent, 'Checking the plans against the model…');
    plans.receive({ type: 'error', message: 'qap failed' });
    assert.equal(status.classList.contains('error'), true);
    plans.receive(message(null));
    assert.equal(status.hidden, true);
  });
});
