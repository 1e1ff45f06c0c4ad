import assert from 'node:assert/strict';
import { test } from 'node:test';
import type { Line } from '../../../src/views/domainModel/elkGraph';
import { LineLayer } from '../../../src/views/domainModel/lineLayer';
import { DiagramFrame } from '../../../src/views/shared/diagramFrame';
import { installView } from '../viewPage';

const line = (id: string, x: number, kind: Line['kind'] = 'association'): Line => ({
  id,
  kind,
  source: 'A',
  target: 'B',
  label: '',
  sourceEnd: '*',
  targetEnd: '1',
  both: false,
  points: [
    { x, y: 0 },
    { x, y: 50 },
  ],
});

for (const straight of [false, true]) {
  test(`a moving ${straight ? 'straight line with a line end' : 'path'} redraws its stroke at once and its pointer outline when the movement rests`, async () => {
    installView('<main><svg id="diagram"></svg></main>');
    const frame = new DiagramFrame({ onBackgroundClick: () => {} });
    const markerEnd = () => (straight ? 'arrow' : undefined);
    const layer = new LineLayer(frame.layer('lines'), frame.layer('labels'), { title: () => '', markerStart: () => undefined, markerEnd, hover: () => {} });
    const lines = [line('a', 0), line('b', 10)];
    assert.ok(await layer.draw(lines, () => true, straight));
    // Both shapes read as the path they draw.
    const d = (id: string, part: string) => {
      const element = layer.element(id)!.querySelector(`${straight ? 'line' : 'path'}.${part}`)!;
      if (!straight) return element.getAttribute('d');
      const [x1, y1, x2, y2] = ['x1', 'y1', 'x2', 'y2'].map((name) => element.getAttribute(name));
      return `M${x1},${y1}L${x2},${y2}`;
    };
    lines[0].points = [{ x: 5, y: 0 }, { x: 5, y: 50 }];
    lines[1].points = [{ x: 15, y: 0 }, { x: 15, y: 50 }];
    layer.redrawPaths(['a'], 'tick');
    assert.deepEqual([d('a', 'stroke'), d('a', 'hit'), d('b', 'stroke')], ['M5,0L5,50', 'M0,0L0,50', 'M10,0L10,50'], 'only the line told of, and only its stroke');
    layer.redrawPaths(['b']);
    assert.deepEqual([d('a', 'hit'), d('b', 'stroke'), d('b', 'hit')], ['M5,0L5,50', 'M15,0L15,50', 'M15,0L15,50'], 'at rest the waiting pointer outlines follow');
  });
}

test('lines drawn again in the other shape replace their elements', async () => {
  installView('<main><svg id="diagram"></svg></main>');
  const frame = new DiagramFrame({ onBackgroundClick: () => {} });
  const layer = new LineLayer(frame.layer('lines'), frame.layer('labels'), { title: () => '', markerStart: () => undefined, markerEnd: () => 'arrow', hover: () => {} });
  const shapes = () => [...layer.element('a')!.children].map((child) => `${child.localName}.${child.getAttribute('class') ?? ''}`);
  assert.ok(await layer.draw([line('a', 0)], () => true));
  assert.deepEqual(shapes(), ['path.hit', 'path.stroke', 'title.']);
  assert.ok(await layer.draw([line('a', 0)], () => true, true));
  assert.deepEqual(shapes(), ['line.hit', 'line.stroke', 'title.']);
  assert.equal(layer.element('a')!.querySelector('.stroke')!.getAttribute('marker-end'), 'url(#arrow)');
  assert.ok(await layer.draw([line('a', 0)], () => true));
  assert.deepEqual(shapes(), ['path.hit', 'path.stroke', 'title.']);
});

/** Where each drawn part of the layer goes: own strokes and pointer outlines by line, shared paths by look. */
function drawing(layer: LineLayer, ids: readonly string[]) {
  const ends = (element: Element) => {
    const [x1, y1, x2, y2] = ['x1', 'y1', 'x2', 'y2'].map((name) => element.getAttribute(name));
    return `M${x1},${y1}L${x2},${y2}`;
  };
  const root = layer.layer.node()!;
  return {
    moving: root.classList.contains('moving'),
    strokes: ids.map((id) => ends(layer.element(id)!.querySelector('line.stroke')!)),
    hits: ids.map((id) => ends(layer.element(id)!.querySelector('line.hit')!)),
    shared: Object.fromEntries(
      [...root.querySelectorAll<SVGGElement & { __data__?: Line[] }>('g.look')].map((look) => [
        look.getAttribute('class'),
        { d: look.querySelector('path.stroke')!.getAttribute('d'), lines: look.__data__!.map((each) => each.id) },
      ]),
    ),
  };
}

test('moving straight lines are drawn in one path per look, lines with line ends on their own, and each on its own again at rest', async () => {
  installView('<main><svg id="diagram"></svg></main>');
  const frame = new DiagramFrame({ onBackgroundClick: () => {} });
  const ended = new Set(['d']);
  const layer = new LineLayer(frame.layer('lines'), frame.layer('labels'), {
    title: () => '',
    markerStart: () => undefined,
    markerEnd: (each) => (ended.has(each.id) ? 'arrow' : undefined),
    hover: () => {},
  });
  const lines = [line('a', 0), line('b', 10), line('c', 20, 'enumeration'), line('d', 30, 'generalization'), line('e', 40)];
  const ids = lines.map((each) => each.id);
  assert.ok(await layer.draw(lines, () => true, true));
  layer.element('e')!.classList.add('faded');
  layer.restyle(['e']);
  const at = (x: number) => `M${x},0L${x},50`;
  for (const each of lines) each.points = [{ x: each.points[0].x + 5, y: 0 }, { x: each.points[0].x + 5, y: 50 }];
  // Told of no lines: all of them moved.
  layer.redrawPaths(undefined, 'tick');
  assert.deepEqual(drawing(layer, ids), {
    moving: true,
    strokes: [at(0), at(10), at(20), at(35), at(40)],
    hits: [at(0), at(10), at(20), at(30), at(40)],
    shared: {
      'look association': { d: at(5) + at(15), lines: ['a', 'b'] },
      'look enumeration': { d: at(25), lines: ['c'] },
      'look association faded': { d: at(45), lines: ['e'] },
    },
  }, 'a tick: the shared paths and the line with an end move, the pointer outlines wait');

  for (const each of lines) each.points = [{ x: each.points[0].x + 1, y: 0 }, { x: each.points[0].x + 1, y: 50 }];
  layer.redrawPaths(['a', 'd'], 'outlines');
  ended.add('a');
  layer.restyle(['a']);
  assert.deepEqual(drawing(layer, ids), {
    moving: true,
    strokes: [at(6), at(10), at(20), at(36), at(40)],
    hits: [at(6), at(16), at(26), at(36), at(46)],
    shared: {
      'look association': { d: at(16), lines: ['b'] },
      'look enumeration': { d: at(26), lines: ['c'] },
      'look association faded': { d: at(46), lines: ['e'] },
    },
  }, 'the pointer outlines follow the points; a line that gets an end leaves its path and shows its stroke where it is');

  layer.redrawPaths(['a']);
  assert.deepEqual(drawing(layer, ids), {
    moving: false,
    strokes: [at(6), at(16), at(26), at(36), at(46)],
    hits: [at(6), at(16), at(26), at(36), at(46)],
    shared: {},
  }, 'at rest every line is drawn on its own where it is');
});

test('lines drawn anew while they move are each drawn on their own', async () => {
  installView('<main><svg id="diagram"></svg></main>');
  const frame = new DiagramFrame({ onBackgroundClick: () => {} });
  const layer = new LineLayer(frame.layer('lines'), frame.layer('labels'), { title: () => '', markerStart: () => undefined, markerEnd: () => undefined, hover: () => {} });
  const lines = [line('a', 0)];
  assert.ok(await layer.draw(lines, () => true, true));
  lines[0].points = [{ x: 5, y: 0 }, { x: 5, y: 50 }];
  layer.redrawPaths(['a'], 'tick');
  assert.equal(drawing(layer, ['a']).moving, true);
  const next = [...lines, line('b', 10)];
  const drawn = layer.draw(next, () => true, true);
  // A tick while the new lines go in: the old ones stay on their own.
  layer.redrawPaths(['a'], 'tick');
  assert.ok(await drawn);
  assert.deepEqual(drawing(layer, ['a', 'b']), { moving: false, strokes: ['M5,0L5,50', 'M10,0L10,50'], hits: ['M5,0L5,50', 'M10,0L10,50'], shared: {} });
  next[1].points = [{ x: 15, y: 0 }, { x: 15, y: 50 }];
  layer.redrawPaths(['b'], 'tick');
  assert.deepEqual(drawing(layer, ['a', 'b']).shared, { 'look association': { d: 'M5,0L5,50M15,0L15,50', lines: ['a', 'b'] } }, 'the next movement shares the new lines');
});

test('while lines move, a shared path follows its lines whether told of them or not, and a look whose lines stayed is not written again', async () => {
  const page = installView('<main><svg id="diagram"></svg></main>');
  const frame = new DiagramFrame({ onBackgroundClick: () => {} });
  const layer = new LineLayer(frame.layer('lines'), frame.layer('labels'), { title: () => '', markerStart: () => undefined, markerEnd: () => undefined, hover: () => {} });
  const lines = [line('a', 0), line('b', 10), line('c', 20, 'enumeration')];
  assert.ok(await layer.draw(lines, () => true, true));
  layer.redrawPaths(undefined, 'tick');
  const writes = new page.window.MutationObserver(() => {});
  writes.observe(layer.layer.node()!, { subtree: true, attributeFilter: ['d'] });
  lines[1].points = [{ x: 12, y: 0 }, { x: 12, y: 50 }];
  layer.redrawPaths(['c'], 'tick');
  const written = writes.takeRecords().map((record) => (record.target.parentNode as Element).getAttribute('class'));
  assert.deepEqual(written, ['look association']);
  assert.deepEqual(drawing(layer, ['a', 'b', 'c']).shared, {
    'look association': { d: 'M0,0L0,50M12,0L12,50', lines: ['a', 'b'] },
    'look enumeration': { d: 'M20,0L20,50', lines: ['c'] },
  });
});
