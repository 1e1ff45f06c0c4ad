import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { arrangeChildren } from '../../../src/views/page/rows';
import { column, w } from './widgets';

/** Each row as its widths' weights, with "~" for a wrapping row. */
function shape(parent: ReturnType<typeof w>): string[] {
  return arrangeChildren(parent).map((row) => (row.wrap ? '~' : '') + row.weights.join(' '));
}

describe('arranging children into rows', () => {
  const grid = (...widths: (string | undefined)[]) => w('row', 'r', {}, widths.map((width) => column(width)));

  const cases: [string, (string | undefined)[], string[]][] = [
    ['6, 6 and 4: two lines, the 4 alone filling its line', ['6', '6', '4'], ['6 6', '4']],
    ['4 and AutoFill: the AutoFill takes what is left', ['4', 'AutoFill'], ['4 8']],
    ['4, AutoFill, AutoFill: an equal share each', ['4', 'AutoFill', 'AutoFill'], ['4 4 4']],
    ['4 and AutoFit: AutoFit does not grow', ['4', 'AutoFit'], ['4 0']],
    ['no width counts as one unit and fills like AutoFill', ['11', undefined], ['11 1']],
    ['a width that is no number is a fill', ['8', 'wide', 'AutoFit'], ['8 4 0']],
    ['numbers that leave nothing still give a fill at least 1', ['12'], ['12']],
    ['a fill that would get less than 1 gets 1', ['6', '5', 'AutoFill'], ['6 5 1']],
    ['thirteen columns without a width break after twelve; the last alone fills its line', Array<string | undefined>(13).fill(undefined), [Array(12).fill('1').join(' '), '12']],
  ];
  for (const [name, widths, expected] of cases) test(name, () => assert.deepEqual(shape(grid(...widths)), expected));

  test('a horizontal container puts all children in one wrapping row; others stack', () => {
    const kids = () => [w('actionbutton', 'a'), w('actionbutton', 'b')];
    assert.deepEqual(shape(w('footer', 'f', {}, kids())), ['~1 1']);
    assert.deepEqual(shape(w('controlbar', 'c', {}, kids())), ['~1 1']);
    assert.deepEqual(shape(w('container', 'h', { designProperties: "'Flex container': 'Horizontal', 'Spacing': 'Medium'" }, kids())), ['~1 1']);
    assert.deepEqual(shape(w('container', 'v', { designProperties: "'Flex container': 'Vertical'" }, kids())), ['1', '1']);
  });

  test('data grid columns share a row; a control bar before them stands alone', () => {
    const grid = w('legacydatagrid', 'g', {}, [w('controlbar', 'bar'), w('column', 'a'), w('column', 'b'), w('column', 'c')]);
    assert.deepEqual(shape(grid), ['1', '1 1 1']);
    assert.deepEqual(shape(w('dataview', 'v', {}, [w('column', 'a'), w('column', 'b')])), ['1', '1'], 'only in a data grid');
  });

  test('left, center and right regions side by side, the center three times as wide', () => {
    const layout = w('scrollcontainer', 's', {}, [w('region', 'top'), w('region', 'left'), w('region', 'Center'), w('region', 'right'), w('footer', 'f')]);
    assert.deepEqual(shape(layout), ['1', '1 3 1', '1']);
  });
});
