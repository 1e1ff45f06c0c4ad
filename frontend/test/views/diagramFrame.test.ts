import { strict as assert } from 'node:assert';
import { test } from 'node:test';
import { DiagramFrame } from '../../src/views/shared/diagramFrame';
import { drawLines } from '../../src/views/shared/lines';
import { press } from '../dom';
import { installView } from './viewPage';

const MARKUP = `<main><svg id="diagram"><defs>
  <marker id="arrow" viewBox="0 0 10 10" refX="9" refY="5" markerWidth="10" markerHeight="10"><path d="M1,1L9,5L1,9"></path></marker>
  <marker id="triangle" viewBox="0 0 12 12" refX="11" refY="6" markerWidth="13" markerHeight="13"><path d="M1,1L11,6L1,11Z"></path></marker>
</defs></svg><div id="toolbar"><button id="zoom-out">−</button><button id="zoom-in">+</button></div></main>`;

/** A frame whose drawing area measures width × height (jsdom lays nothing out), with a resize to trigger. */
function frameOfSize(width: number, height: number) {
  const page = installView(MARKUP);
  const svg = page.document.getElementById('diagram') as unknown as SVGSVGElement;
  const size = { width, height };
  for (const [name, get] of [['clientWidth', () => size.width], ['clientHeight', () => size.height]] as const) {
    Object.defineProperty(page.window.HTMLDivElement.prototype, name, { configurable: true, get });
  }
  let resized = () => {};
  Object.defineProperty(globalThis, 'ResizeObserver', {
    configurable: true,
    value: class {
      constructor(callback: () => void) {
        resized = callback;
      }
      observe() {}
    },
  });
  const events = { background: 0, scales: [] as number[] };
  const frame = new DiagramFrame({ onBackgroundClick: () => events.background++, onZoom: (k) => events.scales.push(k) });
  const resize = (w: number, h: number) => {
    size.width = w;
    size.height = h;
    resized();
  };
  return { page, svg, frame, events, resize };
}

const t = (frame: DiagramFrame) => ({ x: frame.transform.x, y: frame.transform.y, k: frame.transform.k });
const markers = (svg: SVGSVGElement) => [...svg.querySelectorAll('marker')].map((marker) => marker.getAttribute('markerWidth'));

test('a zoom moves the wrapper by a CSS transform and sets one screen pixel as --px and the line-end sizes', () => {
  const { svg, frame, events } = frameOfSize(800, 600);
  frame.transform = { x: 10, y: 20, k: 4 };
  const content = svg.querySelector('g.content') as SVGGElement;
  const wrapper = svg.parentElement!;
  assert.deepEqual([wrapper.className, wrapper.parentElement!.className], ['diagram-zoom', 'diagram-surface']);
  assert.equal(wrapper.parentElement!.parentElement!.tagName, 'MAIN', "the surface took the svg's place");
  assert.equal(wrapper.style.transform, 'translate(10px,20px) scale(4)');
  assert.equal(content.getAttribute('transform'), null, 'the content keeps drawing coordinates');
  assert.equal(content.style.getPropertyValue('--px'), '0.25px');
  assert.deepEqual(markers(svg), ['2.5', '3.25']);
  frame.transform = { x: 0, y: 0, k: 0.5 };
  assert.deepEqual(markers(svg), ['10', '13'], 'zoomed out, the ends shrink with the drawing');
  assert.deepEqual(events.scales, [4, 0.5]);
  frame.transform = { x: 0, y: 0, k: 50 };
  assert.equal(frame.transform.k, 4, 'the scale stays inside 0.03 to 4');
});

test('"+" and "−" scale by 1.3 about the middle, within the extent', () => {
  const { page, frame } = frameOfSize(800, 600);
  page.document.getElementById('zoom-in')!.click();
  const k = 1.3;
  assert.deepEqual(t(frame), { x: 400 - k * 400, y: 300 - k * 300, k });
  page.document.getElementById('zoom-out')!.click();
  assert.ok(Math.abs(frame.transform.k - 1) < 1e-12);
  for (let i = 0; i < 20; i++) page.document.getElementById('zoom-in')!.click();
  assert.equal(frame.transform.k, 4);
});

test('fit and center place the drawing; layers stack in the order made', () => {
  const { svg, frame } = frameOfSize(1000, 546);
  frame.layer('lines');
  frame.layer('boxes');
  assert.deepEqual(
    [...svg.querySelectorAll('g.content > g')].map((g) => g.getAttribute('class')),
    ['lines', 'boxes'],
  );
  frame.fit([{ x: 0, y: 0, width: 440, height: 190 }]);
  // Widened: 500 × 250 in a free area of 1000 × 500: k = min(1.25, 2, 2).
  assert.deepEqual(t(frame), { x: 500 - 1.25 * 220, y: 46 + 250 - 1.25 * 95, k: 1.25 });
  frame.center({ x: 100, y: 100, width: 20, height: 20 }, 2);
  assert.deepEqual(t(frame), { x: 500 - 220, y: 273 - 220, k: 2 });
});

test('a fit asked for in a hidden tab waits for the pane to get its size', () => {
  const { frame, resize } = frameOfSize(0, 0);
  frame.fit([{ x: 0, y: 0, width: 440, height: 190 }]);
  assert.deepEqual(t(frame), { x: 0, y: 0, k: 1 }, 'no NaN, no negative scale: nothing yet');
  resize(1000, 546);
  assert.deepEqual(t(frame), { x: 225, y: 177.25, k: 1.25 });
  // Once placed, later resizes leave the user's view alone.
  frame.transform = { x: 5, y: 5, k: 1 };
  resize(400, 300);
  assert.deepEqual(t(frame), { x: 5, y: 5, k: 1 });
});

test('a click on the background reaches the callback; a click on a clickable line does not', () => {
  const { svg, frame, events } = frameOfSize(800, 600);
  const clicked: string[] = [];
  const hovered: Array<string | null> = [];
  const layer = frame.layer('lines');
  drawLines(layer, [{ id: 'a', kind: 'association', points: [{ x: 0, y: 0 }, { x: 50, y: 0 }] }], {
    title: (line) => line.id,
    markerStart: () => undefined,
    markerEnd: () => 'arrow',
    hover: (line) => hovered.push(line && line.id),
    click: (line) => clicked.push(line.id),
  });
  press(svg, 'click');
  press(frame.surface, 'click');
  const group = svg.querySelector('g.line')!;
  press(group.querySelector('.hit')!, 'click');
  group.dispatchEvent(new MouseEvent('mouseenter'));
  group.dispatchEvent(new MouseEvent('mouseleave'));
  assert.equal(events.background, 2, 'on the svg and beside it');
  assert.deepEqual(clicked, ['a']);
  assert.deepEqual(hovered, ['a', null]);
});

test("a wheel zoom moves the drawing at once; line widths and ends follow once the wheel rests", async () => {
  const { page, svg, frame, events } = frameOfSize(800, 600);
  const content = svg.querySelector('g.content') as SVGGElement;
  frame.surface.dispatchEvent(new page.window.WheelEvent('wheel', { deltaY: -100, bubbles: true, cancelable: true }));
  const k = frame.transform.k;
  assert.ok(k > 1);
  assert.match(svg.parentElement!.style.transform, new RegExp(`scale\\(${k}\\)`));
  assert.equal(content.style.getPropertyValue('--px'), '1px', 'not yet');
  assert.deepEqual(events.scales, [k], 'the view hears of every step');
  await new Promise((resolve) => setTimeout(resolve, 200));
  assert.equal(content.style.getPropertyValue('--px'), `${1 / k}px`);
  assert.equal(svg.querySelector('marker')!.getAttribute('markerWidth'), String(10 / k));
});

test('the svg is sized to its content with room around it, and follows it', async () => {
  const { page, svg, frame } = frameOfSize(800, 600);
  let box = { x: -50, y: 20, width: 300, height: 100 };
  Object.defineProperty(page.window.SVGElement.prototype, 'getBBox', { configurable: true, value: () => box });
  const layer = frame.layer('boxes');
  layer.append('rect');
  await new Promise((resolve) => setTimeout(resolve, 40));
  assert.equal(svg.getAttribute('viewBox'), '-650 -580 1500 1300');
  assert.deepEqual([svg.style.left, svg.style.top, svg.getAttribute('width')], ['-650px', '-580px', '1500']);
  box = { x: 0, y: 0, width: 500, height: 100 };
  layer.append('rect');
  await new Promise((resolve) => setTimeout(resolve, 40));
  assert.equal(svg.getAttribute('viewBox'), '-650 -580 1500 1300', 'still inside: unchanged');
  box = { x: 0, y: 0, width: 5000, height: 100 };
  layer.select('rect').attr('width', 5000);
  await new Promise((resolve) => setTimeout(resolve, 40));
  assert.equal(svg.getAttribute('viewBox'), '-2063 -1180 8475 2500', 'grown with a margin of a quarter of its size');
});

test('a pointer event in drawing coordinates, through the zoom', () => {
  const { frame } = frameOfSize(800, 600);
  frame.surface.getBoundingClientRect = () => ({ left: 100, top: 50, right: 900, bottom: 650, width: 800, height: 600, x: 100, y: 50, toJSON: () => ({}) });
  frame.transform = { x: 10, y: 20, k: 2 };
  assert.deepEqual(frame.pointer({ clientX: 130, clientY: 90 }), [10, 10]);
});
