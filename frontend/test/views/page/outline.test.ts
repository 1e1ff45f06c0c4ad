import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { outlineRows } from '../../../src/views/page/outline';
import { w } from './widgets';

const tree = () => [
  w('dataview', 'orderView', { dataSource: '$Order' }, [
    w('layoutgrid', 'grid', {}, [w('row', 'r', {}, [w('column', 'c', { desktopWidth: '6' }, [w('textbox', 'number', { attribute: 'OrderNumber' }, [], { id: 'number' })], { id: 'c' })], { id: 'r' })], { id: 'grid' }),
    w('textarea', 'notes', { label: 'Notes' }, [], { id: 'notes' }),
  ], { id: 'view' }),
  w('footer', 'footer', {}, [w('actionbutton', 'save', { caption: 'Save' }, [], { id: 'save' })], { id: 'footer' }),
];

const rows = (...args: Parameters<typeof outlineRows>) => outlineRows(...args).map((row) => `${'  '.repeat(row.depth)}${row.widget.id}${row.branch ? (row.open ? ' -' : ' +') : ''}`);

describe('the outline rows', () => {
  test('depth first; a closed widget hides what is inside it', () => {
    assert.deepEqual(rows(tree(), new Set(['grid']), ''), ['view -', '  grid +', '  notes', 'footer -', '  save']);
  });

  test('a search for a property value finds the widget with all its ancestors open', () => {
    assert.deepEqual(rows(tree(), new Set(['view', 'grid', 'r']), '  ordernumber '), ['view -', '  grid -', '    r -', '      c -', '        number']);
  });

  test('a search matches labels, types and names too; one that keeps nothing gives no rows', () => {
    assert.deepEqual(rows(tree(), new Set(), 'Text area'), ['view -', '  notes']);
    assert.deepEqual(rows(tree(), new Set(), 'actionbutton'), ['footer -', '  save']);
    assert.deepEqual(rows(tree(), new Set(), 'nowhere'), []);
  });
});
