import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { badgePlaces } from '../../src/views/overlay/badges';
import { menuContext, NO_MENU } from '../../src/views/overlay/menuContext';
import { indexNotes, noteText, readOverlays, type Note } from '../../src/views/overlay/notes';
import { referenceKey } from '../../src/common/references';

const ORDER = { kind: 'entity', name: 'Sales.Order' };

const overlays = (show = { plans: true, annotations: true }) =>
  readOverlays({
    plans: [
      {
        story: 'SD-12',
        title: 'Order status',
        items: [
          { text: 'Add a status to orders', line: 4, refs: [{ kind: 'entity', name: 'sales.order' }, { kind: 'page', name: 'Sales.Order_Edit' }] },
          { text: '', line: 9, refs: [{ kind: 'entity', name: 'Sales.Order' }, { kind: 'nonsense' }] },
        ],
      },
      { story: 'SD-14', title: 'Invoices', items: [{ text: 'Link invoices', line: 2, refs: [ORDER] }] },
      { title: 'no story: left out', items: [{ text: 'x', line: 1, refs: [ORDER] }] },
    ],
    annotations: [
      { target: ORDER, text: 'Check the rounding', tag: 'FIXME', story: 'SD-12', author: 'Ann', created: '2024-05-01T10:00:00Z' },
      { target: { kind: 'entity', name: 'SALES.ORDER' }, text: 'Why two keys?' },
      { target: {}, text: 'nowhere: left out' },
    ],
    show,
  });

describe('note texts', () => {
  const index = indexNotes(overlays());
  const texts = (index.get(referenceKey(ORDER)) ?? []).map(noteText);

  test('plans first in plan and item order, then annotations; an empty item takes the plan title', () => {
    assert.deepEqual(texts, [
      'Plan SD-12: Add a status to orders',
      'Plan SD-12: Order status',
      'Plan SD-14: Link invoices',
      'FIXME Check the rounding (SD-12) — Ann, 2024-05-01',
      'Why two keys?',
    ]);
  });

  test('an annotation with an author or a date only', () => {
    const text = (fields: Record<string, string>) => noteText(indexNotes(readOverlays({ annotations: [{ target: ORDER, text: 'Note', ...fields }] })).get('entity:sales.order')![0]);
    assert.equal(text({ author: 'Ann' }), 'Note — Ann');
    assert.equal(text({ created: '2024-05-01T10:00:00Z', tag: 'REVIEW' }), 'REVIEW Note — 2024-05-01');
  });
});

describe('indexing', () => {
  test('a lower-case plan reference matches the entity with capitals', () => {
    const notes = indexNotes(overlays()).get(referenceKey(ORDER)) ?? [];
    assert.equal(notes[0].layer, 'plan');
    assert.equal(notes[0].ref.name, 'sales.order');
  });

  test('with plans hidden only annotation notes remain, and nothing is planned', () => {
    const notes = indexNotes(overlays({ plans: false, annotations: true })).get(referenceKey(ORDER)) ?? [];
    assert.deepEqual(notes.map((note) => note.layer), ['annotation', 'annotation']);
    assert.equal(menuContext({ section: 'entity', ref: ORDER, notes }).qapPlanned, undefined);
    assert.equal(indexNotes(overlays({ plans: true, annotations: false })).get(referenceKey(ORDER))?.length, 3);
  });

  test('step notes match by flow and step, whatever the hint', () => {
    const index = indexNotes(readOverlays({ annotations: [{ target: { kind: 'step', name: 'Sales.ACT_Save', step: 'A7', hint: 'Commit' }, text: 'x' }] }));
    assert.equal(index.get(referenceKey({ kind: 'step', name: 'sales.act_save', step: 'a7' }))?.length, 1);
  });

  test('data of the wrong shape gives no notes instead of failing', () => {
    for (const value of [undefined, 'x', { plans: 'x', annotations: [null, 3] }, { plans: [{ story: 'S', items: [{ refs: 'x' }] }] }]) {
      assert.equal(indexNotes(readOverlays(value)).size, 0);
    }
  });
});

describe('badges', () => {
  const notes = (layers: Array<Note['layer']>, hint?: string): Note[] =>
    layers.map((layer) =>
      layer === 'plan'
        ? { layer, ref: { ...ORDER, hint }, story: 'SD-12', title: 'T', text: 't', line: 1 }
        : { layer, ref: ORDER, annotation: { target: ORDER, text: 'a' } },
    );

  test('two annotations and one plan item: two badges, the annotation badge right of the plan badge', () => {
    const places = badgePlaces(notes(['plan', 'annotation', 'annotation']), 100, 0);
    assert.deepEqual(
      places.map(({ layer, label, x, y }) => ({ layer, label, x, y })),
      [
        { layer: 'annotation', label: '2', x: 92, y: 0 },
        { layer: 'plan', label: '1', x: 73, y: 0 },
      ],
    );
  });

  test('a note written for a step that changed shows "?"', () => {
    const [plan] = badgePlaces(notes(['plan'], 'Commit'), 0, 0, (note) => note.ref.hint === 'Commit');
    assert.equal(plan.label, '?');
    assert.equal(plan.moved, true);
  });
});

describe('context-menu data', () => {
  test('a step: the reference in text and parts, planned from the notes, keys without value left out', () => {
    const ref = { kind: 'step', name: 'Sales.ACT_Save', step: 'A7', hint: 'Commit "order"' };
    const planned: Note[] = [{ layer: 'plan', ref, story: 'SD-12', title: 'T', text: '', line: 3 }];
    assert.deepEqual(menuContext({ section: 'step', ref, name: '', notes: planned, calls: 'Sales.SUB_Log', entity: undefined, focused: false }), {
      webviewSection: 'step',
      preventDefaultContextMenuItems: true,
      qapRef: 'step:Sales.ACT_Save#A7 "Commit \\"order\\""',
      qapKind: 'step',
      qapRefName: 'Sales.ACT_Save',
      qapStep: 'A7',
      qapHint: 'Commit "order"',
      qapPlanned: true,
      qapCalls: 'Sales.SUB_Log',
    });
  });

  test('an entity, a widget, and an element without entries', () => {
    assert.deepEqual(menuContext({ section: 'entity', ref: ORDER, name: 'Sales.Order', module: 'Sales', focused: true }), {
      webviewSection: 'entity',
      preventDefaultContextMenuItems: true,
      qapName: 'Sales.Order',
      qapRef: 'entity:Sales.Order',
      qapKind: 'entity',
      qapRefName: 'Sales.Order',
      qapModule: 'Sales',
      qapFocused: true,
    });
    assert.deepEqual(menuContext({ section: 'widget', name: 'saveButton', opensType: 'page', opensName: 'Sales.Done' }), {
      webviewSection: 'widget',
      preventDefaultContextMenuItems: true,
      qapName: 'saveButton',
      qapOpensType: 'page',
      qapOpensName: 'Sales.Done',
    });
    assert.deepEqual(menuContext({}), NO_MENU);
  });
});
