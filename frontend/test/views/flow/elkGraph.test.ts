import { strict as assert } from 'node:assert';
import { test } from 'node:test';
import ELK from 'elkjs/lib/elk.bundled.js';
import { planAuto, readAuto } from '../../../src/views/flow/elkGraph';
import { buildGraph } from '../../../src/views/flow/graph';
import { FAST_FROM_STEPS, flowRootOptions, LABEL_MAX_WIDTH } from '../../../src/views/flow/layoutOptions';
import { lineLabels } from '../../../src/views/flow/draw';
import { flowOf, link, mono, step } from './fixtures';

const loopFlow = flowOf({
  steps: [
    step('start', { kind: 'start' }),
    step('l', { kind: 'loop', summary: 'For each line' }),
    step('in1', { parent: 'l', summary: 'Copy the price' }),
    step('in2', { parent: 'l', summary: 'Count' }),
    step('end', { kind: 'end' }),
  ],
  connections: [link('start', 'l'), link('in1', 'in2'), link('l', 'end', { label: 'done' })],
});

test('the ELK graph: a loop with steps is a padded container, the start comes first, labels reserve room', () => {
  const plan = planAuto(buildGraph(loopFlow, 'logic'), loopFlow.steps.length, mono);
  const root = plan.elk;
  assert.deepEqual(root.children!.map((child) => child.id), ['start', 'l', 'end']);
  const loop = root.children![1];
  const own = plan.sizes.get('l')!;
  assert.deepEqual(loop.layoutOptions, {
    'elk.padding': `[top=${own.height + 14},left=18,bottom=18,right=18]`,
    'elk.nodeSize.constraints': 'MINIMUM_SIZE',
    'elk.nodeSize.minimum': `(${own.width},${own.height})`,
  });
  assert.deepEqual(loop.children!.map((child) => child.id), ['in1', 'in2']);
  assert.deepEqual(root.children![0].layoutOptions, { 'elk.layered.layering.layerConstraint': 'FIRST' });
  assert.deepEqual(root.edges!.map((edge) => [edge.id, edge.labels?.[0]]), [['c0', undefined], ['c1', undefined], ['c2', { text: 'done', width: 24 + 12, height: 16 }]]);
  assert.equal(root.layoutOptions!['elk.spacing.nodeNode'], '22');
});

test('a label far too long reserves the room it is cut to, and is drawn cut with "…"', () => {
  const label = `Yes ${'x'.repeat(10000)}`;
  const flow = flowOf({ steps: [step('start', { kind: 'start' }), step('end', { kind: 'end' })], connections: [link('start', 'end', { label })] });
  const plan = planAuto(buildGraph(flow, 'logic'), flow.steps.length, mono);
  assert.equal(plan.elk.edges![0].labels![0].width, LABEL_MAX_WIDTH + 12);
  const [drawn] = lineLabels([{ id: 'c0', kind: 'flow', source: 'start', target: 'end', label, points: [{ x: 0, y: 0 }, { x: 100, y: 0 }] } as never]);
  assert.ok(drawn.text.endsWith('…') && label.startsWith(drawn.text.slice(0, -1)) && drawn.text.length < 60, drawn.text);
});

test('the laid-out graph reads back as boxes inside their loop and lines from box to box', async () => {
  const plan = planAuto(buildGraph(loopFlow, 'details'), loopFlow.steps.length, mono);
  const drawing = readAuto(plan, await new ELK().layout(plan.elk));
  const box = (id: string) => drawing.boxes.find((b) => b.id === id)!;
  const loop = box('l');
  assert.ok(loop.container);
  for (const inner of [box('in1'), box('in2')]) {
    assert.ok(inner.x >= loop.x && inner.x + inner.width <= loop.x + loop.width, inner.id);
    assert.ok(inner.y >= loop.y + plan.sizes.get('l')!.height, inner.id);
  }
  assert.ok(box('start').x < loop.x && loop.x + loop.width < box('end').x);
  const inside = drawing.lines.find((line) => line.id === 'c1')!;
  assert.ok(inside.points.length >= 2);
  assert.equal(inside.points[0].x, box('in1').x + box('in1').width);
});

test('the option set goes by the flow\'s number of steps: the faster one from a size on', () => {
  assert.equal(flowRootOptions(FAST_FROM_STEPS - 1)['elk.layered.nodePlacement.strategy'], 'NETWORK_SIMPLEX');
  const large = flowRootOptions(FAST_FROM_STEPS);
  assert.equal(large['elk.layered.nodePlacement.strategy'], 'BRANDES_KOEPF');
  assert.equal(large['elk.layered.considerModelOrder.strategy'], 'NODES_AND_EDGES');
  assert.equal(large['elk.layered.spacing.nodeNodeBetweenLayers'], '36');
});
