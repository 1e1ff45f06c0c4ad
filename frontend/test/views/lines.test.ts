import { strict as assert } from 'node:assert';
import { test } from 'node:test';
import { select } from 'd3-selection';
import { drawLabels, drawLines, redrawLinePaths, type DrawnLine } from '../../src/views/shared/lines';
import { installView } from './viewPage';

function layer() {
  const page = installView('<svg id="diagram"><g class="lines"></g><g class="labels"></g></svg>');
  return {
    lines: select(page.document.querySelector('g.lines') as SVGGElement),
    labels: select(page.document.querySelector('g.labels') as SVGGElement),
  };
}

const handlers = {
  title: (line: DrawnLine) => `Line ${line.id}`,
  markerStart: (line: DrawnLine) => (line.kind === 'association' ? 'arrow' : undefined),
  markerEnd: (line: DrawnLine) => (line.kind === 'generalization' ? 'triangle' : undefined),
  hover: () => {},
};

const groupOf = (root: SVGGElement, id: string) => [...root.querySelectorAll('g.line')].find((g) => g.querySelector('title')?.textContent === `Line ${id}`);

test('lines join by id: kept groups stay, changed ones update, gone ones leave', () => {
  const { lines } = layer();
  const root = lines.node()!;
  drawLines(lines, [
    { id: 'a', kind: 'association', points: [{ x: 0, y: 0 }, { x: 10, y: 0 }] },
    { id: 'b', kind: 'generalization', points: [{ x: 0, y: 5 }, { x: 0, y: 50 }] },
  ], handlers);
  const kept = groupOf(root, 'a');
  assert.equal(kept?.getAttribute('class'), 'line association');
  assert.equal(kept?.querySelector('.stroke')?.getAttribute('marker-start'), 'url(#arrow)');
  assert.equal(kept?.querySelector('.stroke')?.hasAttribute('marker-end'), false);
  assert.equal(groupOf(root, 'b')?.querySelector('.stroke')?.getAttribute('marker-end'), 'url(#triangle)');

  drawLines(lines, [{ id: 'a', kind: 'handler', points: [{ x: 0, y: 0 }, { x: 30, y: 0 }] }], { ...handlers, click: () => {} });
  assert.equal(root.querySelectorAll('g.line').length, 1);
  assert.equal(groupOf(root, 'a'), kept, 'the same element, updated');
  assert.equal(kept?.getAttribute('class'), 'line handler clickable');
  assert.deepEqual([...kept!.querySelectorAll('path')].map((path) => path.getAttribute('class')), ['hit', 'stroke']);
  assert.equal(kept?.querySelector('.hit')?.getAttribute('d'), 'M0,0L30,0');
});

test('redrawing the paths follows the points that moved and touches nothing else', () => {
  const { lines } = layer();
  const line = { id: 'a', kind: 'association', points: [{ x: 0, y: 0 }, { x: 10, y: 0 }] };
  drawLines(lines, [line], handlers);
  line.points = [{ x: 0, y: 0 }, { x: 0, y: 40 }];
  redrawLinePaths(lines);
  const paths = [...lines.node()!.querySelectorAll('path')];
  assert.deepEqual(paths.map((path) => path.getAttribute('d')), ['M0,0L0,40', 'M0,0L0,40']);
  assert.equal(paths[1].getAttribute('marker-start'), 'url(#arrow)');
});

test('labels join by key', () => {
  const { labels } = layer();
  drawLabels(labels, [
    { key: 'a', text: 'Order_Customer', at: { x: 5, y: 6 }, className: 'label' },
    { key: 'a:start', text: '*', at: { x: 1, y: 2 }, className: 'end' },
  ]);
  const first = labels.node()!.querySelector('text');
  drawLabels(labels, [{ key: 'a', text: '<b>Order</b>', at: { x: 7, y: 8 }, className: 'label' }]);
  const texts = [...labels.node()!.querySelectorAll('text')];
  assert.equal(texts.length, 1);
  assert.equal(texts[0], first);
  assert.deepEqual([texts[0].textContent, texts[0].getAttribute('x'), texts[0].getAttribute('y')], ['<b>Order</b>', '7', '8']);
  assert.equal(texts[0].children.length, 0);
});
