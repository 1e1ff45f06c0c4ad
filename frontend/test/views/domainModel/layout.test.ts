import assert from 'node:assert/strict';
import { suite, test } from 'node:test';
import ELK from 'elkjs/lib/elk.bundled.js';
import { boxSize } from '../../../src/views/domainModel/boxSize';
import { elkGraph, readLayout } from '../../../src/views/domainModel/elkGraph';
import type { GraphNode } from '../../../src/views/domainModel/graph';
import { QUICK_FROM, rootOptions } from '../../../src/views/domainModel/layoutOptions';
import type { Link } from '../../../src/views/domainModel/links';

/** Every letter 6 wide, 7 when bold. */
const measure = (text: string, bold = false) => text.length * (bold ? 7 : 6);

const node = (id: string, module: string, rows = 0): GraphNode => ({
  id,
  module,
  name: id.split('.')[1],
  kind: 'persistent',
  stub: false,
  rows: Array.from({ length: rows }, (_, i) => ({ name: `A${i}`, type: 'String', required: false })),
});
const link = (id: string, source: string, target: string, label = ''): Link => ({
  id,
  kind: 'association',
  source,
  target,
  label,
  sourceEnd: '*',
  targetEnd: '1',
  both: false,
});

suite('box sizes', () => {
  test('wide enough for the bold name and every row, at least 90; 28 high plus 18 per row and 8', () => {
    const cases: [string, { name: string; type: string; required: boolean }[], number, number][] = [
      ['Order', [], 90, 28],
      ['AVeryLongEntityName', [], Math.ceil(19 * 7 + 20), 28],
      ['Order', [{ name: 'Number', type: 'AutoNumber', required: true }], Math.ceil(6 * 7 + 20 + 20 + 10 * 6), 28 + 18 + 8],
      ['Order', [{ name: 'Values', type: '', required: false }, { name: 'B', type: 'Integer', required: false }], 90, 28 + 36 + 8],
      // A text wider than the most a text may take counts as that much (it is drawn cut).
      ['N'.repeat(5000), [], 480 + 20, 28],
      ['Order', [{ name: 'n'.repeat(5000), type: 't'.repeat(5000), required: false }], 480 + 20 + 20 + 480, 28 + 18 + 8],
    ];
    for (const [name, rows, width, height] of cases) assert.deepEqual(boxSize(name, rows, measure), { width, height }, name);
  });
});

suite('the ELK graph', () => {
  test('modules become containers: linked boxes in it, loose ones packed inside, modules without links as islands', () => {
    const nodes = [node('A.One', 'A'), node('A.Two', 'A'), node('A.Loose', 'A'), node('B.Alone', 'B'), node('C.Alone', 'C')];
    const graph = elkGraph(nodes, [link('association:A.L', 'A.One', 'A.Two', 'L')], () => ({ width: 100, height: 40 }), (text) => text.length * 6);
    const shape = (n: { id: string; children?: unknown[] }): unknown => (n.children ? { [n.id]: (n.children as { id: string }[]).map(shape) } : n.id);
    assert.deepEqual(graph.children!.map(shape), [
      { 'module:A': ['A.One', 'A.Two', { 'loose:A': ['A.Loose'] }] },
      { islands: [{ 'module:B': ['B.Alone'] }, { 'module:C': ['C.Alone'] }] },
    ]);
    const islands = graph.children![1];
    assert.equal(islands.layoutOptions?.['elk.algorithm'], 'rectpacking');
    assert.equal(islands.layoutOptions?.['elk.spacing.nodeNode'], '40');
    assert.equal(islands.children![0].layoutOptions?.['elk.padding'], '[top=36,left=18,bottom=18,right=18]');
    assert.deepEqual(graph.edges, [{ id: 'association:A.L', sources: ['A.One'], targets: ['A.Two'], labels: [{ text: 'L', width: 18, height: 16 }] }]);
  });

  test('the option set goes by the graph size alone: the full one below the threshold, the quick one from it', () => {
    const small = rootOptions({ nodes: QUICK_FROM / 2, edges: QUICK_FROM / 2 - 1 });
    const large = rootOptions({ nodes: QUICK_FROM / 2, edges: QUICK_FROM / 2 });
    assert.equal(small['elk.layered.nodePlacement.strategy'], 'NETWORK_SIMPLEX');
    assert.equal(small['elk.layered.thoroughness'], undefined);
    assert.equal(large['elk.layered.nodePlacement.strategy'], 'BRANDES_KOEPF');
    assert.equal(large['elk.layered.thoroughness'], '1');
    for (const options of [small, large]) {
      assert.equal(options['elk.hierarchyHandling'], 'INCLUDE_CHILDREN');
      assert.equal(options['elk.json.shapeCoords'], 'ROOT');
    }
  });

  test('read back in absolute coordinates: boxes inside their module frame, lines from box to box', async () => {
    const nodes = [node('A.One', 'A', 2), node('A.Two', 'A'), node('B.Three', 'B')];
    const links = [link('association:A.L', 'A.One', 'A.Two', 'L'), link('association:A.M', 'A.Two', 'B.Three')];
    const graph = elkGraph(nodes, links, (n) => boxSize(n.name, n.rows, measure), (text) => text.length * 6);
    const laidOut = await new ELK().layout(graph);
    const { boxes, lines } = readLayout(laidOut, nodes, links);
    const module = laidOut.children!.find((child) => child.id === 'module:A')!;
    const one = boxes[0];
    assert.equal(one.height, 28 + 2 * 18 + 8);
    assert.ok(one.x >= module.x! + 18 && one.y >= module.y! + 36, 'inside its module, past the padding');
    for (const line of lines) {
      const from = boxes.find((box) => box.id === line.source)!;
      const to = boxes.find((box) => box.id === line.target)!;
      const [start, end] = [line.points[0], line.points[line.points.length - 1]];
      assert.ok(Math.abs(start.x - (from.x + from.width)) < 1, `${line.id} leaves its source's right side`);
      assert.ok(Math.abs(end.x - to.x) < 1, `${line.id} enters its target's left side`);
    }
  });
});
