import { strict as assert } from 'node:assert';
import { test } from 'node:test';
import { emptyContent, type Drawing, type FlowBox } from '../../../src/views/flow/boxes';
import { classToken, fillOrder } from '../../../src/views/flow/boxLayer';
import { FlowDrawer } from '../../../src/views/flow/draw';
import { DiagramFrame } from '../../../src/views/shared/diagramFrame';
import { installView } from '../viewPage';

function boxAt(id: string, x: number, title = id): FlowBox {
  return {
    id, kind: 'action', category: 'data', color: null, icon: 'MfEntitiesCommit', parent: null, label: '', title,
    rows: [], steps: [id], disabled: false, calls: null, x, y: 0, width: 100, height: 40, container: false,
    content: { ...emptyContent(100, 40), lines: [title], titleY: 12, centred: false, titleX: 31, icon: { x: 10, y: 12 } },
  };
}

function drawer() {
  const page = installView('<main><svg id="diagram"></svg></main>');
  Object.defineProperty(globalThis, 'requestAnimationFrame', { configurable: true, value: (run: () => void) => setTimeout(run, 0) });
  const frame = new DiagramFrame({ onBackgroundClick: () => {} });
  const drawn = new FlowDrawer(frame, {
    click() {}, doubleClick() {}, open() {}, summary: (id) => id, badges() {}, menu: () => '{}',
  });
  const filled = () => [...page.document.querySelectorAll('g.box')].filter((g) => g.querySelector('.body')).map((g) => (g as SVGGElement).dataset.id);
  return { page, drawn, filled };
}

test('the boxes in view are drawn at once, the others in later slices, nearest first; the drawing says it is busy until whole', async () => {
  const { drawn, filled, page } = drawer();
  const svg = page.document.querySelector('#diagram')!;
  const boxes = Array.from({ length: 100 }, (_, i) => boxAt(`b${i}`, i * 120));
  const drawing: Drawing = { boxes, lines: [], studio: false };
  const first = drawn.draw(drawing, { x: 110, y: 0, width: 240, height: 100 });
  // A second drawing overtakes the first: only the last one's end clears the mark.
  const done = drawn.draw(drawing, { x: 110, y: 0, width: 240, height: 100 });
  // Only what is in view is in the page yet.
  assert.deepEqual(filled(), ['b1', 'b2']);
  assert.equal(page.document.querySelectorAll('g.box').length, 2);
  assert.equal(svg.getAttribute('aria-busy'), 'true');
  await first;
  await done;
  assert.equal(filled().length, 100);
  assert.equal(svg.hasAttribute('aria-busy'), false);
  assert.deepEqual(fillOrder(boxes.slice(0, 6), { x: 500, y: 0, width: 10, height: 10 }).map((entry) => entry.box.id), ['b4', 'b3', 'b5', 'b2', 'b1', 'b0']);
});

test('a new drawing refills only the boxes whose content changed, and moves the others', async () => {
  const { drawn, page } = drawer();
  await drawn.draw({ boxes: [boxAt('a', 0), boxAt('b', 200)], lines: [], studio: false });
  const bodyOf = (id: string) => page.document.querySelector(`g.box[data-id="${id}"] .body`);
  const [a, b] = [bodyOf('a'), bodyOf('b')];
  await drawn.draw({ boxes: [boxAt('a', 50), boxAt('b', 200, 'Renamed')], lines: [], studio: false });
  assert.equal(bodyOf('a'), a);
  assert.notEqual(bodyOf('b'), b);
  assert.equal(page.document.querySelector('g.box[data-id="a"]')!.getAttribute('transform'), 'translate(50,0)');
  assert.equal(page.document.querySelector('g.box[data-id="b"] .title')!.textContent, 'Renamed');
  // A box that is gone leaves; the selection stays on the box that is rewritten.
  drawn.highlight('b');
  await drawn.draw({ boxes: [boxAt('b', 300, 'Again')], lines: [], studio: false });
  assert.equal(page.document.querySelector('g.box[data-id="a"]'), null);
  assert.ok(page.document.querySelector('g.box[data-id="b"]')!.classList.contains('selected'));
  // Kinds and colours from the project become class names, never more than one each.
  assert.equal(classToken('Light Blue selected'), 'light-blue-selected');
});
