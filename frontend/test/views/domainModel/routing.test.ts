import assert from 'node:assert/strict';
import { suite, test } from 'node:test';
import { routeLines, type Rect } from '../../../src/views/domainModel/routing';

function route(boxes: Record<string, Rect>, lines: [string, string, string][]) {
  return routeLines(
    lines.map(([id, source, target]) => ({ id, source, target })),
    (id) => boxes[id],
  );
}

suite('routing the lines of a moved box', () => {
  test('a line from a box to itself is a loop on its right side', () => {
    const routes = route({ a: { x: 10, y: 20, width: 100, height: 60 } }, [['self', 'a', 'a']]);
    assert.deepEqual(routes.get('self'), [
      { x: 110, y: 30 },
      { x: 140, y: 30 },
      { x: 140, y: 46 },
      { x: 110, y: 46 },
    ]);
  });

  test('facing sides: right to left with one bend halfway; bottom to top when the vertical gap is larger', () => {
    const routes = route(
      {
        a: { x: 0, y: 0, width: 100, height: 40 },
        b: { x: 300, y: 100, width: 100, height: 40 },
        c: { x: 20, y: 400, width: 100, height: 40 },
      },
      [
        ['ab', 'a', 'b'],
        ['ac', 'a', 'c'],
      ],
    );
    assert.deepEqual(routes.get('ab'), [
      { x: 100, y: 20 },
      { x: 200, y: 20 },
      { x: 200, y: 120 },
      { x: 300, y: 120 },
    ]);
    assert.deepEqual(
      routes.get('ac'),
      [
        { x: 60, y: 40 },
        { x: 60, y: 400 },
      ],
      'alone on both sides and overlapping across: straight down the middle of the overlap',
    );
  });

  test('ends on one side are spread in the order of the boxes they lead to', () => {
    const routes = route(
      {
        a: { x: 0, y: 0, width: 100, height: 90 },
        low: { x: 300, y: 150, width: 100, height: 40 },
        high: { x: 300, y: -100, width: 80, height: 40 },
      },
      [
        ['1-low', 'a', 'low'],
        ['2-high', 'a', 'high'],
      ],
    );
    assert.deepEqual(routes.get('2-high')![0], { x: 100, y: 30 }, 'the upper box gets the upper end');
    assert.deepEqual(routes.get('1-low')![0], { x: 100, y: 60 });
  });

  test('a lone line between boxes that overlap along their sides runs straight through the middle of the overlap', () => {
    const routes = route(
      {
        a: { x: 0, y: 0, width: 100, height: 60 },
        b: { x: 200, y: 40, width: 100, height: 60 },
      },
      [['ab', 'a', 'b']],
    );
    assert.deepEqual(routes.get('ab'), [
      { x: 100, y: 50 },
      { x: 200, y: 50 },
    ]);
  });

  test('overlapping boxes: straight between where the line of centres leaves each box', () => {
    const routes = route(
      {
        a: { x: 0, y: 0, width: 100, height: 100 },
        b: { x: 50, y: 50, width: 100, height: 100 },
      },
      [['ab', 'a', 'b']],
    );
    assert.deepEqual(routes.get('ab'), [
      { x: 100, y: 100 },
      { x: 50, y: 50 },
    ]);
  });
});
