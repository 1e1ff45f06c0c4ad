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

test('a moving line redraws its stroke at once and its pointer path when the movement rests', async () => {
  installView('<main><svg id="diagram"></svg></main>');
  const frame = new DiagramFrame({ onBackgroundClick: () => {} });
  const layer = new LineLayer(frame.layer('lines'), frame.layer('labels'), { title: () => '', markerStart: () => undefined, markerEnd: () => undefined, hover: () => {} });
  const lines = [line('a', 0), line('b', 10)];
  assert.ok(await layer.draw(lines, () => true));
  const d = (id: string, part: string) => layer.element(id)!.querySelector(`path.${part}`)!.getAttribute('d');
  lines[0].points = [{ x: 5, y: 0 }, { x: 5, y: 50 }];
  lines[1].points = [{ x: 15, y: 0 }, { x: 15, y: 50 }];
  layer.redrawPaths(['a'], true);
  assert.deepEqual([d('a', 'stroke'), d('a', 'hit'), d('b', 'stroke')], ['M5,0L5,50', 'M0,0L0,50', 'M10,0L10,50'], 'only the line told of, and only its stroke');
  layer.redrawPaths(['b']);
  assert.deepEqual([d('a', 'hit'), d('b', 'stroke'), d('b', 'hit')], ['M5,0L5,50', 'M15,0L15,50', 'M15,0L15,50'], 'at rest the waiting pointer paths follow');
});
