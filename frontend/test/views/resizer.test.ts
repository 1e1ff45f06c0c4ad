import { strict as assert } from 'node:assert';
import { test } from 'node:test';
import { attachResizer } from '../../src/views/shared/resizer';
import { key, press } from '../dom';
import { installView } from './viewPage';

const CAP = 600;

/** A details pane beside its resizer; jsdom has no layout, so the pane renders its inline width up to the style sheet's cap. */
function pane() {
  const page = installView('<main></main><div id="resizer" tabindex="0"></div><aside id="details" class="panel"></aside>');
  const details = page.document.getElementById('details')!;
  const resizer = page.document.getElementById('resizer')!;
  details.getBoundingClientRect = () => ({ width: Math.min(CAP, parseFloat(details.style.width) || 290) }) as DOMRect;
  const reports: Array<number | null> = [];
  const setWidth = attachResizer((width) => reports.push(width));
  return { details, resizer, reports, setWidth };
}

const drag = (resizer: HTMLElement, from: number, ...moves: number[]) => {
  press(resizer, 'pointerdown', { button: 0, clientX: from });
  for (const x of moves) press(resizer, 'pointermove', { clientX: x });
  press(resizer, 'pointerup', { clientX: moves.at(-1) ?? from });
  press(resizer, 'lostpointercapture');
};

test('dragging left widens the pane and reports once on release; back at the start reports nothing', () => {
  const { details, resizer, reports } = pane();
  drag(resizer, 500, 480, 450);
  assert.equal(details.style.width, '340px');
  assert.deepEqual(reports, [340]);
  drag(resizer, 500, 400, 500);
  assert.deepEqual(reports, [340], 'released where it started');
  press(resizer, 'pointerdown', { button: 2, clientX: 500 });
  press(resizer, 'pointermove', { clientX: 100 });
  assert.equal(details.style.width, '340px', 'only the primary button drags');
});

test('the reported width is the one the pane took: capped above, at least 180', () => {
  const { details, resizer, reports } = pane();
  drag(resizer, 900, 100);
  assert.deepEqual(reports, [CAP]);
  drag(resizer, 100, 900);
  assert.equal(details.style.width, '180px');
  assert.deepEqual(reports, [CAP, 180]);
});

test('a double-click resets the width and reports null; the arrow keys step by 20', () => {
  const { details, resizer, reports } = pane();
  drag(resizer, 500, 400);
  press(resizer, 'dblclick');
  assert.equal(details.style.width, '');
  assert.equal(reports.at(-1), null);
  key(resizer, 'ArrowLeft');
  key(resizer, 'ArrowLeft');
  key(resizer, 'ArrowRight');
  assert.deepEqual(reports.slice(2), [310, 330, 310]);
  assert.equal(key(resizer, 'ArrowLeft', { altKey: true }).defaultPrevented, false);
  assert.equal(reports.length, 5);
});

test('the width of the first data message is set without a report', () => {
  const { details, reports, setWidth } = pane();
  setWidth(412.6);
  assert.equal(details.style.width, '413px');
  setWidth(90);
  assert.equal(details.style.width, '180px');
  setWidth(null);
  assert.equal(details.style.width, '');
  setWidth('wide');
  assert.equal(details.style.width, '');
  assert.deepEqual(reports, []);
});
