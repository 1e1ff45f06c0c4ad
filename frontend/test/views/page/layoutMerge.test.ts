import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { mergeLayouts } from '../../../src/views/page/layoutMerge';
import type { PageDocument, Widget } from '../../../src/views/page/pageModel';
import { w } from './widgets';

function layout(qualifiedName: string, widgets: Widget[], outer: string | null = null): PageDocument {
  return {
    qualifiedName,
    name: qualifiedName.split('.')[1],
    module: qualifiedName.split('.')[0],
    folder: '',
    kind: 'layout',
    excluded: false,
    documentation: '',
    layout: outer,
    title: '',
    parameters: [],
    properties: [],
    roles: [],
    widgets,
    source: '',
  };
}

/** The tree as "id[around]{children}" lines, for comparing shapes. */
function outline(widgets: readonly Widget[], depth = 0): string[] {
  return widgets.flatMap((widget) => [
    `${'  '.repeat(depth)}${widget.id}${widget.around ? ` <${widget.around}>` : ''}`,
    ...outline(widget.children, depth + 1),
  ]);
}

describe('the page inside its layouts', () => {
  test('the top level fills Main; a placeholder the layout lacks becomes an extra placeholder at the end', () => {
    const page = [w('placeholder', 'Main', {}, [w('title', 't', {}, [], { id: 'title' })], { id: 'main' }), w('placeholder', 'Sidebar', {}, [w('statictext', 'tip', {}, [], { id: 'tip' })], { id: 'side' })];
    const atlas = layout('Atlas.Default', [w('container', 'frame', {}, [w('placeholder', 'Main', {}, [], { id: 'p1' })], { id: 'c1' })]);
    const merged = mergeLayouts(page, [atlas]);
    assert.deepEqual(outline(merged), ['l0-c1 <Atlas.Default>', '  l0-p1 <Atlas.Default>', '    title', 'l0-Sidebar <Atlas.Default>', '  tip']);
    const extra = merged[1];
    assert.deepEqual([extra.type, extra.name, extra.source], ['placeholder', 'Sidebar', 'placeholder Sidebar']);
  });

  test('a layout with a layout keeps its top level for the next and puts extras into its first top-level widget', () => {
    const page = [
      w('placeholder', 'Toolbar', {}, [w('actionbutton', 'new', {}, [], { id: 'new' })], { id: 'tb' }),
      w('dataview', 'loose', {}, [], { id: 'loose' }),
      w('placeholder', 'Sidebar', {}, [w('statictext', 'tip', {}, [], { id: 'tip' })], { id: 'side' }),
    ];
    // The inner layout: its top-level placeholder Main belongs to the outer layout, so it is not
    // filled itself; its own Main and Toolbar inside are.
    const inner = layout(
      'Sales.SalesLayout',
      [w('placeholder', 'Main', {}, [w('placeholder', 'Toolbar', {}, [], { id: 'itb' }), w('placeholder', undefined, {}, [], { id: 'imain' })], { id: 'outerMain' })],
      'Atlas.Default',
    );
    const outer = layout('Atlas.Default', [w('region', 'center', {}, [w('placeholder', 'Main', {}, [], { id: 'amain' })], { id: 'center' })]);
    assert.deepEqual(outline(mergeLayouts(page, [inner, outer])), [
      'l1-center <Atlas.Default>',
      '  l1-amain <Atlas.Default>',
      '    l0-itb <Sales.SalesLayout>',
      '      new',
      '    l0-imain <Sales.SalesLayout>',
      '      loose',
      '    l0-Sidebar <Sales.SalesLayout>',
      '      tip',
    ]);
  });

  test('each placeholder name is filled once, depth first; the page widgets stay as they are', () => {
    const title = w('title', 't', {}, [], { id: 'title' });
    const twice = layout('M.L', [w('placeholder', 'Main', {}, [w('placeholder', 'Main', {}, [], { id: 'deep' })], { id: 'first' }), w('placeholder', 'Main', {}, [], { id: 'second' })]);
    const merged = mergeLayouts([title], [twice]);
    assert.deepEqual(outline(merged), ['l0-first <M.L>', '  l0-deep <M.L>', '  title', 'l0-second <M.L>']);
    assert.equal(merged[0].children[1], title, 'the page widget itself, not a copy');
  });
});
