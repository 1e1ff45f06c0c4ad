import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { labelAnchor, roundedPath } from '../../src/views/shared/polyline';

describe('rounded polylines', () => {
  const cases: Array<[string, Array<[number, number]>, string]> = [
    ['no points', [], ''],
    ['one point', [[3, 4]], 'M3,4'],
    ['two points: a straight segment', [[0, 0], [50, 0]], 'M0,0L50,0'],
    ['a corner with long segments: radius 6', [[0, 0], [100, 0], [100, 80]], 'M0,0L94,0Q100,0 100,6L100,80'],
    // Incoming 8 long, outgoing 100: r = 4, half the shorter one.
    ['a corner closer than 12 units: half the shorter segment', [[92, 0], [100, 0], [100, 100]], 'M92,0L96,0Q100,0 100,4L100,100'],
    ['two corners', [[0, 0], [20, 0], [20, 20], [40, 20]], 'M0,0L14,0Q20,0 20,6L20,14Q20,20 26,20L40,20'],
    // A repeated point: its segment counts as 1 long, r = 0.5, and its direction is nil.
    ['a zero-length segment', [[0, 0], [10, 0], [10, 0], [10, 10]], 'M0,0L9.5,0Q10,0 10,0L10,0Q10,0 10,0.5L10,10'],
  ];
  for (const [name, points, expected] of cases) {
    test(name, () => assert.equal(roundedPath(points.map(([x, y]) => ({ x, y }))), expected));
  }

  test('never writes NaN', () => {
    assert.doesNotMatch(roundedPath([{ x: 5, y: 5 }, { x: 5, y: 5 }, { x: 5, y: 5 }]), /NaN/);
  });
});

describe('label anchors', () => {
  const cases: Array<[string, Array<[number, number]>, [number, number]]> = [
    ['no points', [], [0, 0]],
    ['one point', [[7, 9]], [7, 9]],
    ['the middle of the longest segment', [[0, 0], [10, 0], [10, 100], [200, 100]], [105, 100]],
    // 60 across beats 150 down (150 / 3 = 50).
    ['a horizontal run beats a longer vertical one', [[0, 0], [0, 150], [60, 150]], [30, 150]],
    ['of equal lengths, the horizontal one wins', [[0, 0], [0, 40], [40, 40]], [20, 40]],
  ];
  for (const [name, points, [x, y]] of cases) {
    test(name, () => assert.deepEqual(labelAnchor(points.map(([px, py]) => ({ x: px, y: py }))), { x, y }));
  }
});
