import assert from 'node:assert/strict';
import { suite, test } from 'node:test';
import { highlight } from '../../../src/views/domainModel/highlight';
import { legendItems } from '../../../src/views/domainModel/legendItems';
import { endPoint, labelsOf } from '../../../src/views/domainModel/lineLabels';
import { moduleFrames } from '../../../src/views/domainModel/moduleFrames';

const line = (id: string, source: string, target: string) => ({ id, source, target });

suite('the highlight', () => {
  const drawn = new Set(['A', 'B', 'C', 'D']);
  const lines = [line('ab', 'A', 'B'), line('bc', 'B', 'C'), line('association:cd', 'C', 'D')];

  test('nothing hovered or selected fades nothing', () => {
    assert.equal(highlight({ drawn, lines }).any, false);
    assert.equal(highlight({ drawn, lines, selected: 'Gone' }).any, false, 'a selection that is not drawn fades nothing');
  });

  test('a hovered node keeps its neighbours and the lines that touch it; hover wins over the selection', () => {
    const h = highlight({ drawn, lines, hoveredNode: 'B', selected: 'D' });
    assert.equal(h.centre, 'B');
    assert.deepEqual([...h.kept].sort(), ['A', 'B', 'C']);
    assert.deepEqual([...h.active].sort(), ['ab', 'bc']);
    assert.equal(h.selected, 'D');
  });

  test('a hovered module keeps its nodes and the lines among them, with no centre', () => {
    const h = highlight({ drawn, lines, hoveredModule: ['A', 'B'], selected: 'C' });
    assert.equal(h.centre, undefined);
    assert.deepEqual([...h.active], ['ab']);
    assert.deepEqual([...h.kept].sort(), ['A', 'B']);
  });

  test('a selected association and a hovered line are active with their ends', () => {
    const h = highlight({ drawn, lines, selected: 'association:cd', hoveredLine: 'ab' });
    assert.deepEqual([...h.active].sort(), ['ab', 'association:cd']);
    assert.deepEqual([...h.kept].sort(), ['A', 'B', 'C', 'D']);
    assert.equal(h.any, true);
  });
});

suite('labels and frames', () => {
  test('end texts sit 14 along the line and 8 to its side, scaled down in the graph', () => {
    assert.deepEqual(endPoint({ x: 0, y: 0 }, { x: 100, y: 0 }), { x: 14, y: -8 });
    assert.deepEqual(endPoint({ x: 0, y: 0 }, { x: 0, y: -50 }), { x: 8, y: -14 });
    assert.deepEqual(endPoint({ x: 0, y: 0 }, { x: 100, y: 0 }, 2), { x: 7, y: -4 });
    const labels = labelsOf({ id: 'l', label: 'Name', sourceEnd: '*', targetEnd: '1', points: [{ x: 0, y: 0 }, { x: 100, y: 0 }, { x: 100, y: 40 }] });
    assert.deepEqual(
      labels.map((label) => [label.className, label.text, label.at]),
      [
        ['label', 'Name', { x: 50, y: 0 }],
        ['end', '*', { x: 14, y: -8 }],
        ['end', '1', { x: 108, y: 26 }],
      ],
    );
    assert.deepEqual(labelsOf({ id: 'l', label: 'Name', sourceEnd: '', targetEnd: '', points: [{ x: 0, y: 0 }, { x: 9, y: 0 }] }, 1, () => false), []);
  });

  test('a module frame wraps its boxes with room for its name', () => {
    const frames = moduleFrames([
      { module: 'M', x: 10, y: 50, width: 100, height: 40 },
      { module: 'M', x: 200, y: 100, width: 50, height: 50 },
    ]);
    assert.deepEqual(frames, [{ module: 'M', x: -4, y: 18, width: 268, height: 146 }]);
  });
});

suite('the legend', () => {
  const nodes = (kinds: string[], extra: { stub?: boolean; rows?: { required: boolean }[] } = {}) =>
    kinds.map((kind) => ({ kind: kind as never, stub: false, ...extra }));

  test('diagram: drawn kinds in order, stubs, line kinds without self-links, the notes that apply', () => {
    const items = legendItems({
      mode: 'diagram',
      nodes: [...nodes(['nanoflow', 'persistent'], { rows: [{ required: true }] }), ...nodes(['view'], { stub: true })],
      lines: [
        { kind: 'uses-entity', source: 'F', target: 'A' },
        { kind: 'association', source: 'A', target: 'A' },
      ],
    });
    assert.deepEqual(
      items.map((item) => item.text),
      [
        'Persistent entity',
        'Nanoflow',
        'In a module that is off',
        'Flow uses entity',
        'Linked to itself',
        '1 is one, * is many.',
        'Bold attributes are required.',
        'Double-click to see only its links.',
      ],
    );
  });

  test('graph: the circle note instead of the bold one', () => {
    const items = legendItems({ mode: 'graph', nodes: nodes(['enumeration']), lines: [{ kind: 'enumeration', source: 'A', target: 'E' }] });
    assert.deepEqual(
      items.map((item) => item.text),
      ['Enumeration', 'Uses enumeration', 'Bigger circle: more links between entities. Point at one for names and directions.', 'Double-click to see only its links.'],
    );
  });
});
