import assert from 'node:assert/strict';
import { test } from 'node:test';
import { PathText } from '../../src/views/shared/pathText';
import { num } from '../../src/views/shared/polyline';

test('a path of segments reads as the numbers written one by one, rounded to hundredths', () => {
  const values = [0, -0, 1, -1, 0.5, 0.05, -0.05, 0.004, -0.004, 0.005, -0.005, 10, 100.1, -152.895, 152.895, 1e-9, 1234567.891, -98765.4321, 7.999, 0.999, 21474836.47, 21474836.48, -21474836.48, 3.5e10, -1.25e25, 1e300];
  // And values of every size and sign, as the simulation gives them.
  let seed = 7;
  const next = () => (seed = (seed * 16807) % 2147483647) / 2147483647;
  for (let i = 0; i < 2000; i++) values.push((next() - 0.5) * 10 ** Math.floor(next() * 8));
  const text = new PathText();
  let expected = '';
  for (let i = 0; i + 3 < values.length; i += 4) {
    const [x1, y1, x2, y2] = values.slice(i, i + 4);
    text.segment(x1, y1, x2, y2);
    expected += `M${num(x1)},${num(y1)}L${num(x2)},${num(y2)}`;
  }
  assert.equal(text.take(), expected);
  assert.equal(text.take(), '', 'taking the text starts anew');
});

test('a number that cannot be drawn is written as 0, leaving the rest of the path readable', () => {
  const text = new PathText();
  text.segment(NaN, Infinity, -Infinity, 5);
  text.segment(1, 2, 3, 4);
  assert.equal(text.take(), 'M0,0L0,5M1,2L3,4');
});
