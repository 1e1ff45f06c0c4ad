import assert from 'node:assert/strict';
import { test } from 'node:test';
import type { Line } from '../../../src/views/domainModel/elkGraph';
import { LineLayer } from '../../../src/views/domainModel/lineLayer';
import { DiagramFrame } from '../../../src/views/shared/diagramFrame';
import { installView } from '../viewPage';

const line = (id: string, x: number): Line => ({
  id,
  kind: 'association',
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
  test(`a moving ${straight ? 'straight line' : 'path'} redraws its stroke at once and its pointer outline when the movement rests`, async () => {
    installView('<main><svg id="diagram"></svg></main>');
    const frame = new DiagramFrame({ onBackgroundClick: () => {} });
    const layer = new LineLayer(frame.layer('lines'), frame.layer('labels'), { title: () => '', markerStart: () => undefined, markerEnd: () => undefined, hover: () => {} });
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
    layer.redrawPaths(['a'], true);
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
