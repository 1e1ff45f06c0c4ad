// Only the rows in view and around them are built; spacers stand for the rest, a scroll builds
// the rows that came into view, and a row's measured height replaces the one assumed.
import { strict as assert } from 'node:assert';
import { test } from 'node:test';
import { WindowedRows } from '../../src/views/shared/windowedRows';
import { installDom } from '../dom';

test('a window of rows with spacers for the rest, following the scroll, with measured heights', () => {
  const page = installDom();
  const scroller = page.document.createElement('div');
  const list = page.document.createElement('div');
  scroller.append(list);
  page.document.body.append(scroller);
  let top = 0;
  Object.defineProperty(scroller, 'clientHeight', { get: () => 200 });
  Object.defineProperty(scroller, 'scrollTop', { get: () => top, set: (value: number) => (top = Math.max(0, value)) });
  // jsdom lays nothing out: every built row measures 25 high, and the list moves up as it scrolls.
  page.window.HTMLElement.prototype.getBoundingClientRect = function (this: HTMLElement) {
    const height = this.classList.contains('row') ? 25 : 0;
    const y = this === list ? -top : 0;
    return { top: y, bottom: y + height, left: 0, right: 0, width: 0, height, x: 0, y, toJSON: () => ({}) } as DOMRect;
  };
  const rows = new WindowedRows(scroller, {
    spacer: (height) => Object.assign(page.document.createElement('div'), { className: 'spacer', style: `height: ${height}px` }),
    heights: { row: 20 },
    overscan: 50,
  });
  const items = Array.from({ length: 1000 }, (_, i) => ({
    kind: 'row',
    build: () => Object.assign(page.document.createElement('div'), { className: 'row', textContent: `row ${i}` }),
  }));
  const built = () => [...list.querySelectorAll('.row')].map((row) => row.textContent);
  const spacers = () => [...list.querySelectorAll<HTMLElement>('.spacer')].map((spacer) => spacer.style.height);

  rows.show(list, items);
  // Measured at 25: 0 to 250 pixels (view and overscan) are rows 0 to 10.
  assert.deepEqual([built()[0], built().at(-1), built().length], ['row 0', 'row 10', 11]);
  assert.deepEqual(spacers(), [`${(1000 - 11) * 25}px`]);

  rows.show(list, items, 5000);
  assert.deepEqual([built()[0], built().at(-1)], ['row 198', 'row 210']);
  assert.deepEqual(spacers(), [`${198 * 25}px`, `${(1000 - 211) * 25}px`]);

  rows.reveal(999);
  assert.equal(top, 1000 * 25 - 200);
  assert.equal(built().at(-1), 'row 999');
  assert.equal(spacers().length, 1, 'nothing below the last row');
  assert.equal(rows.rowAt(25 * 500 + 3), 500);
});
