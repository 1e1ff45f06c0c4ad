import { strict as assert } from 'node:assert';
import { suite, test } from 'node:test';
import { bezierLine, facingSide, sideOf } from '../../../src/views/flow/bezier';
import { studioDrawing } from '../../../src/views/flow/studioLayout';
import { flowOf, link, mono, step } from './fixtures';

const at = (x: number, y: number, width = 120, height = 60) => ({ layout: { x, y, width, height } });

suite('Studio Pro placement', () => {
  const flow = flowOf({
    parameters: [{ name: 'Order', type: 'Sales.Order', layout: { x: 40, y: 20, width: 30, height: 30 } }, { name: 'Unplaced', type: 'String' }],
    steps: [
      step('start', { kind: 'start', ...at(40, 100, 20, 20) }),
      step('a', { ...at(200, 100) }),
      step('end', { kind: 'end' }),
      step('b'),
      step('lost'),
    ],
    connections: [link('start', 'a'), link('a', 'end'), link('end', 'b')],
    notes: [{ text: 'Placed above a', attachedTo: ['a'] }, { text: 'On nothing placed', attachedTo: ['lost'] }],
  });
  const drawing = studioDrawing(flow, mono);
  const box = (id: string) => drawing.boxes.find((b) => b.id === id);

  test('a step without a place stands 60 right of the step before it; an action, 120 wide, 30', () => {
    // end is a 20-unit event right of a (right edge 260); b an action right of end (right edge 340).
    assert.deepEqual([box('end')!.x, box('end')!.y, box('end')!.width], [320, 90, 20]);
    assert.deepEqual([box('b')!.x, box('b')!.width, box('b')!.height], [340 + 30, 120, 60]);
  });

  test('a note without a place sits 60 above its first step; what has no place is not drawn', () => {
    const note = box('note0')!;
    assert.deepEqual([note.x + note.width / 2, note.y + note.height / 2, note.width, note.height], [200, 100 - 30 - 60, 200, 60]);
    assert.equal(box('lost'), undefined);
    assert.equal(box('note1'), undefined);
    assert.equal(box('parameter1'), undefined);
    assert.deepEqual(box('parameter0')!.content.lines, ['$Order']);
  });

  test('Studio Pro shows no caption and no rows; an action has its icon on top and its title below', () => {
    const a = box('a')!;
    assert.deepEqual([a.label, a.rows.length], ['', 0]);
    assert.deepEqual(a.content.icon, { x: 60 - 8, y: 6 });
    assert.equal(a.content.titleY, 22 + (60 - 22 - 16) / 2);
    assert.ok(drawing.studio);
    assert.deepEqual(drawing.lines.map((line) => line.id), ['c0', 'c1', 'c2', 'note0:a']);
  });
});

suite('Bézier lines', () => {
  const from = { x: 0, y: 0, width: 100, height: 40 };
  const right = { x: 300, y: 0, width: 100, height: 40 };
  const below = { x: 0, y: 200, width: 100, height: 40 };

  test('sides: the stored one, else where the first offset points, else the side facing the other box', () => {
    assert.deepEqual([sideOf(0, 0), sideOf(5, -5), sideOf(-1, 0), sideOf(2, -9), sideOf(0, 3)], [undefined, 'right', 'left', 'top', 'bottom']);
    assert.deepEqual([facingSide(from, right), facingSide(right, from), facingSide(from, below), facingSide(below, from)], ['right', 'left', 'bottom', 'top']);
    const stored = bezierLine(from, right, { fromSide: 'bottom', curve: [0, 40, 0, -40] });
    assert.deepEqual(stored.points[0], { x: 50, y: 40 });
    // The end side comes from the second offset, which points up.
    assert.deepEqual(stored.points[24], { x: 350, y: 0 });
  });

  test('25 samples from side middle to side middle, the label at t = 0.3', () => {
    const line = bezierLine(from, right, undefined);
    assert.equal(line.points.length, 25);
    assert.deepEqual([line.points[0], line.points[24]], [{ x: 100, y: 20 }, { x: 300, y: 20 }]);
    // Straight between facing sides: the control points lie on the line, 40 out.
    assert.ok(Math.abs(line.points[12].x - 200) < 1e-9);
    const t = 0.3;
    const expected = 3 * (1 - t) ** 2 * t * 140 + 3 * (1 - t) * t * t * 260 + t ** 3 * 300 + (1 - t) ** 3 * 100;
    assert.ok(Math.abs(line.labelAt.x - expected) < 1e-9);
    assert.ok(Math.abs(line.labelAt.y - 20) < 1e-9);
  });

  test('stored offsets are the control points, from the start and from the end', () => {
    const line = bezierLine(from, right, { curve: [300, 0, -300, 0] });
    // At t = 0.5 a cubic is the mean of its ends and controls, weighted 1, 3, 3, 1.
    const middle = (100 + 3 * 400 + 3 * 0 + 300) / 8;
    assert.ok(Math.abs(line.points[12].x - middle) < 1e-9);
  });
});
