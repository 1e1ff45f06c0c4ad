// A large domain model writes out only the texts that can be read in view; its export holds them
// all: each box's missing name and attributes, each label not drawn, made apart from the page.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { select } from 'd3-selection';
import type { Layer } from '../../../src/views/shared/diagramFrame';
import { BoxLayer } from '../../../src/views/domainModel/boxLayer';
import type { Detail } from '../../../src/views/domainModel/detail';
import type { Box, Line } from '../../../src/views/domainModel/elkGraph';
import { leftOutParts } from '../../../src/views/domainModel/exportParts';
import { labelsOf } from '../../../src/views/domainModel/lineLabels';
import { LineLayer } from '../../../src/views/domainModel/lineLayer';
import { installView } from '../viewPage';

const box = (name: string, x: number): Box => ({
  id: `Sales.${name}`,
  module: 'Sales',
  name,
  kind: 'persistent',
  stub: false,
  rows: [{ name: `${name}Id`, type: 'Integer', required: true }],
  x,
  y: 0,
  width: 120,
  height: 60,
});

const line: Line = {
  id: 'association:Sales.Line_Order',
  kind: 'association',
  source: 'Sales.Line',
  target: 'Sales.Order',
  label: 'Line_Order',
  sourceEnd: '*',
  targetEnd: '1',
  both: false,
  points: [
    { x: 120, y: 30 },
    { x: 200, y: 30 },
  ],
};

test('a box gets the texts its detail leaves out, the labels layer the labels not drawn; the graph gets none', async () => {
  const page = installView('<svg id="diagram"><g class="content"><g class="lines"></g><g class="nodes"></g><g class="labels"></g></g></svg>');
  const layer = (name: string) => select(page.document.querySelector(`.${name}`)!) as unknown as Layer;
  const handlers = { hover: () => undefined, click: () => undefined, doubleClick: () => undefined };
  const boxes = new BoxLayer(layer('nodes'), handlers);
  const details: Record<string, Detail> = { Order: 'shell', Line: 'named', Note: 'full' };
  const drawn = [box('Order', 200), box('Line', 0), box('Note', 400)];
  assert.ok(await boxes.draw(drawn, () => true, (each) => details[each.name]));
  const lines = new LineLayer(layer('lines'), layer('labels'), { title: () => '', markerStart: () => undefined, markerEnd: () => undefined, hover: () => undefined, click: () => undefined });
  assert.ok(await lines.draw([line], () => true));
  // Only the name is drawn: the ends cannot be read from here.
  assert.ok(await lines.drawLabels(labelsOf(line).filter((label) => label.className === 'label')));
  let diagram = true;
  const leftOut = leftOutParts(boxes, lines, () => diagram);

  const texts = (id: string) => (leftOut(boxes.element(id)!) ?? []).flatMap((part) => [...(part.matches('text') ? [part] : part.querySelectorAll('text'))].map((text) => text.textContent));
  assert.deepEqual(texts('Sales.Order'), ['Order', 'OrderId', 'Integer']);
  assert.deepEqual(texts('Sales.Line'), ['LineId', 'Integer']);
  assert.deepEqual(texts('Sales.Note'), []);
  const labels = leftOut(page.document.querySelector('.labels')!)!;
  assert.deepEqual(labels.flatMap((part) => [...part.querySelectorAll('text')].map((text) => [text.textContent, text.getAttribute('class')])), [
    ['*', 'end'],
    ['1', 'end'],
  ]);
  assert.equal(leftOut(page.document.querySelector('.lines')!), undefined);
  // Nothing of it went into the page.
  assert.equal(page.document.querySelectorAll('text').length, 1 + 3 + 1, 'the named box, the full one and the drawn label');
  diagram = false;
  assert.equal(leftOut(boxes.element('Sales.Order')!), undefined);
});
