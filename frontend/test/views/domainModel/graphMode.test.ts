import assert from 'node:assert/strict';
import { suite, test } from 'node:test';
import type { GraphNode } from '../../../src/views/domainModel/graph';
import { signature, startAlpha } from '../../../src/views/domainModel/graphMode/arrangement';
import { linkCounts, radius } from '../../../src/views/domainModel/graphMode/discs';
import { FreeSpace } from '../../../src/views/domainModel/graphMode/freeSpace';
import { hubs } from '../../../src/views/domainModel/graphMode/hubs';
import { placeNames } from '../../../src/views/domainModel/graphMode/names';
import { openingDelay, openingProgress } from '../../../src/views/domainModel/graphMode/opening';
import { lineEnds } from '../../../src/views/domainModel/graphMode/parallelLines';
import { badgeTooltip, badgeWidth } from '../../../src/views/domainModel/graphMode/selfBadge';
import type { Link, LinkKind } from '../../../src/views/domainModel/links';

const node = (id: string, kind: GraphNode['kind'] = 'persistent'): GraphNode => ({ id, module: 'M', name: id, kind, stub: false, rows: [] });
const link = (id: string, kind: LinkKind, source: string, target: string, label = ''): Link => ({
  id,
  kind,
  source,
  target,
  label,
  sourceEnd: kind === 'association' ? '*' : '',
  targetEnd: kind === 'association' ? '1' : '',
  both: false,
});

suite('circles', () => {
  test('entities count associations and inheritance, once per end and once for a self-link; others count every link', () => {
    const nodes = [node('A'), node('B'), node('E', 'enumeration'), node('F', 'microflow')];
    const links = [
      link('1', 'association', 'A', 'B'),
      link('2', 'association', 'A', 'A'),
      link('3', 'generalization', 'B', 'A'),
      link('4', 'enumeration', 'A', 'E'),
      link('5', 'handler', 'A', 'F'),
      link('6', 'uses-entity', 'F', 'B'),
    ];
    assert.deepEqual(Object.fromEntries(linkCounts(nodes, links)), { A: 3, B: 2, E: 1, F: 2 });
  });

  test('an entity grows with the root of its links between 5 and 38; the others are 9', () => {
    const cases: [GraphNode['kind'], number, number][] = [
      ['persistent', 0, 5],
      ['persistent', 1, 6.5],
      ['persistent', 4, 13],
      ['view', 40, 38],
      ['enumeration', 40, 9],
      ['nanoflow', 0, 9],
    ];
    for (const [kind, links, expected] of cases) assert.equal(radius(kind, links), expected, `${kind} with ${links}`);
  });

  test('a badge is 15 wide for one self-link and 25 with the number 3; its tooltip lists them', () => {
    assert.deepEqual([badgeWidth(1), badgeWidth(3), badgeWidth(12)], [15, 25, 31]);
    assert.equal(
      badgeTooltip('Order', [link('a', 'association', 'O', 'O', 'Order_Previous'), link('b', 'association', 'O', 'O', 'Order_Next')]),
      'Order is linked to itself:\nOrder_Previous (* → 1)\nOrder_Next (* → 1)',
    );
  });
});

suite('parallel lines', () => {
  const centres: Record<string, { id: string; x: number; y: number; radius: number }> = {
    A: { id: 'A', x: 0, y: 0, radius: 20 },
    B: { id: 'B', x: 200, y: 0, radius: 10 },
  };
  const ends = (lines: [string, string, string][]) => lineEnds(lines.map(([id, source, target]) => ({ id, source, target })), (id) => centres[id]);

  test('one line joins the circles along the line of centres', () => {
    assert.deepEqual(ends([['1', 'A', 'B']]).get('1'), [
      { x: 20, y: 0 },
      { x: 190, y: 0 },
    ]);
  });

  test('two lines between the same pair run side by side, 7 apart at most, whichever way they point', () => {
    const result = ends([
      ['1', 'A', 'B'],
      ['2', 'B', 'A'],
    ]);
    const [a1, b1] = result.get('1')!;
    const [b2, a2] = result.get('2')!;
    assert.ok(Math.abs(Math.abs(a1.y - a2.y) - 7) < 1e-9, 'spaced by min(7, 1.6 · 10)');
    assert.ok(a1.y !== a2.y && Math.sign(a1.y) === -Math.sign(a2.y), 'on either side of the line of centres');
    assert.ok(Math.abs(b1.y - a1.y) < 1e-9 && Math.abs(b2.y - a2.y) < 1e-9, 'each parallel to it');
    assert.ok(Math.abs(Math.hypot(a1.x, a1.y) - 20) < 1e-9, 'its ends on the circles');
    const three = ends([
      ['1', 'A', 'B'],
      ['2', 'A', 'B'],
      ['3', 'A', 'B'],
    ]);
    assert.equal(three.get('2')![0].y, 0, 'the middle one of three on the line of centres');
  });
});

suite('names', () => {
  const body = (id: string, x: number, links: number, width = 40) => ({ id, x, y: 0, radius: 10, links, width });

  test('below the circle when free, else above, right or left; the most linked choose first', () => {
    const { places } = placeNames([body('small', 0, 1), body('big', 0, 5)], undefined, 1, []);
    const big = places.get('big')!;
    const small = places.get('small')!;
    const size = 11 + 1.5;
    assert.deepEqual(big, { x: 0, y: 10 + 2 + (1.15 * size) / 2, size, halo: 3 });
    assert.equal(small.y, -big.y, 'the other takes the place above');
  });

  test('a name with no free place is hidden, but the centre of the highlight is always named', () => {
    const crowd = [body('a', 0, 4, 300), body('b', 0, 3, 300), body('c', 0, 2, 300), body('d', 0, 1, 300), body('e', 0, 0, 300)];
    const { places } = placeNames(crowd, undefined, 1, []);
    assert.deepEqual([...places.keys()], ['a', 'b', 'c', 'd']);
    const near = placeNames(crowd, ['e', 'a'], 1, []).places;
    assert.deepEqual([...near.keys()], ['e', 'a'], 'only the highlighted, its centre first');
  });

  test('the tracker takes what overlaps nothing; touching edges do not overlap', () => {
    const space = new FreeSpace(10);
    space.block({ x: 0, y: 0, width: 10, height: 10 });
    assert.equal(space.take({ x: 5, y: 5, width: 10, height: 10 }), false);
    assert.equal(space.take({ x: 10, y: 0, width: 10, height: 10 }), true);
    assert.equal(space.take({ x: 15, y: 5, width: 2, height: 2 }), false, 'what was taken counts too');
  });
});

suite('arrangements', () => {
  test('the signature is the sorted ids of nodes and links; alpha 0 when unchanged and known, 0.5 when changed, 1 when new', () => {
    assert.equal(signature(['b', 'a'], ['l']), signature(['a', 'b'], ['l']));
    assert.notEqual(signature(['a', 'b'], []), signature(['a', 'b'], ['l']));
    assert.deepEqual([startAlpha(true, true), startAlpha(true, false), startAlpha(false, true)], [0, 0.5, 1]);
  });

  test('the opening staggers the bodies over 35 % of the run and eases out', () => {
    assert.deepEqual([openingDelay(0, 4), openingDelay(2, 4)], [0, 0.175]);
    assert.equal(openingProgress(0, 0), 0);
    assert.equal(openingProgress(0.1, 0.175), 0, 'not started before its delay');
    assert.ok(Math.abs(openingProgress(0.325, 0) - (1 - 0.5 ** 3)) < 1e-9);
    assert.equal(openingProgress(1, 0.35), 1);
  });

  test('hubs: entities with links, most first, then by name, ten at most', () => {
    const discs = [
      { id: 'E', name: 'E', kind: 'enumeration' as const, links: 9 },
      { id: 'B', name: 'B', kind: 'persistent' as const, links: 2 },
      { id: 'A', name: 'A', kind: 'persistent' as const, links: 2 },
      { id: 'Z', name: 'Z', kind: 'persistent' as const, links: 0 },
      ...Array.from({ length: 12 }, (_, i) => ({ id: `n${i}`, name: `n${i}`, kind: 'view' as const, links: 1 })),
    ];
    const top = hubs(discs).map((disc) => disc.id);
    assert.deepEqual(top.slice(0, 3), ['A', 'B', 'n0']);
    assert.equal(top.length, 10);
  });
});
