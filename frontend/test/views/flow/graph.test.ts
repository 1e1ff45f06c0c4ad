import { strict as assert } from 'node:assert';
import { suite, test } from 'node:test';
import { buildGraph } from '../../../src/views/flow/graph';
import { flowOf, link, step } from './fixtures';

const ends = (graph: ReturnType<typeof buildGraph>) => graph.links.filter((l) => l.kind !== 'note').map((l) => `${l.source}>${l.target}`);
const ids = (graph: ReturnType<typeof buildGraph>) => graph.nodes.map((n) => n.id);

suite('merges', () => {
  const branches = flowOf({
    steps: [step('start', { kind: 'start' }), step('d', { kind: 'decision' }), step('a'), step('b'), step('m', { kind: 'merge' }), step('after'), step('end', { kind: 'end' })],
    connections: [link('start', 'd'), link('d', 'a', { label: 'true' }), link('d', 'b', { label: 'false' }), link('a', 'm'), link('b', 'm'), link('m', 'after'), link('after', 'end')],
  });

  test('Logic mode follows both branches through the merge to the step after it', () => {
    const graph = buildGraph(branches, 'logic');
    assert.deepEqual(ids(graph), ['start', 'd', 'a', 'b', 'after', 'end']);
    assert.deepEqual(ends(graph), ['start>d', 'd>a', 'd>b', 'a>after', 'b>after', 'after>end']);
    // Ids count the connections Logic mode uses, without the one that left the merge.
    assert.deepEqual(graph.links.map((l) => l.id), ['c0', 'c1', 'c2', 'c3', 'c4', 'c5']);
  });

  test('Details mode keeps the merge and every connection with its own index', () => {
    const graph = buildGraph(branches, 'details');
    assert.ok(ids(graph).includes('m'));
    assert.deepEqual(ends(graph), ['start>d', 'd>a', 'd>b', 'a>m', 'b>m', 'm>after', 'after>end']);
    assert.equal(graph.links[6].id, 'c6');
  });

  test('a merge with two ways out leads along the last; a ring of merges leads nowhere', () => {
    const flow = flowOf({
      steps: [step('s'), step('m', { kind: 'merge' }), step('x'), step('y'), step('r'), step('m1', { kind: 'merge' }), step('m2', { kind: 'merge' })],
      connections: [link('s', 'm'), link('m', 'x'), link('m', 'y'), link('r', 'm1'), link('m1', 'm2'), link('m2', 'm1')],
    });
    assert.deepEqual(ends(buildGraph(flow, 'logic')), ['s>y']);
  });
});

suite('technical chains', () => {
  const chainFlow = (extra: Record<string, unknown>[] = [{}, {}, {}], connections = [link('start', 't1'), link('t1', 't2'), link('t2', 't3'), link('t3', 'next')]) =>
    flowOf({
      steps: [step('start', { kind: 'start' }), ...['t1', 't2', 't3'].map((id, i) => step(id, { technical: true, category: 'variable', ...extra[i] })), step('next')],
      connections,
    });

  test('three technical steps in a row are one box at the first, titled by their number', () => {
    const graph = buildGraph(chainFlow(), 'logic');
    const chain = graph.nodes.find((n) => n.kind === 'technical')!;
    assert.deepEqual(
      { id: chain.id, title: chain.title, steps: chain.steps, category: chain.category, icon: chain.icon, label: chain.label },
      { id: 't1', title: '3 technical steps', steps: ['t1', 't2', 't3'], category: 'variable', icon: null, label: '' },
    );
    assert.deepEqual(ids(graph), ['start', 't1', 'next']);
    assert.deepEqual(ends(graph), ['start>t1', 't1>next']);
  });

  test('Details mode shows every step', () => {
    assert.deepEqual(ids(buildGraph(chainFlow(), 'details')), ['start', 't1', 't2', 't3', 'next']);
  });

  test('a technical step with an error connection going out is never folded', () => {
    const flow = chainFlow(undefined, [link('start', 't1'), link('t1', 't2'), link('t2', 't3'), link('t3', 'next'), link('t2', 'next', { error: 'rollback' })]);
    const graph = buildGraph(flow, 'logic');
    assert.deepEqual(
      graph.nodes.map((n) => `${n.id}:${n.kind}:${n.steps.join(',')}`),
      ['start:start:start', 't1:technical:t1', 't2:action:t2', 't3:technical:t3', 'next:action:next'],
    );
    assert.equal(graph.nodes[1].title, '1 technical step');
  });

  test('unfolded steps and a second way in split the chain', () => {
    assert.deepEqual(
      buildGraph(chainFlow(), 'logic', new Set(['t2'])).nodes.map((n) => n.steps.join(',')),
      ['start', 't1', 't2', 't3', 'next'],
    );
    const twoWaysIn = chainFlow(undefined, [link('start', 't1'), link('t1', 't2'), link('t2', 't3'), link('t3', 'next'), link('start', 't3')]);
    assert.deepEqual(
      buildGraph(twoWaysIn, 'logic').nodes.filter((n) => n.kind === 'technical').map((n) => n.steps.join(',')),
      ['t1,t2', 't3'],
    );
  });

  test('a step whose parents lead back to it stands at the top level; an unknown parent is none', () => {
    const flow = flowOf({ steps: [step('a', { parent: 'b' }), step('b', { parent: 'a' }), step('c', { parent: 'c' }), step('d', { parent: 'gone' }), step('e', { parent: 'a' })] });
    // e's parent a is itself in a ring: e still stands in a, a at the top level.
    assert.deepEqual(buildGraph(flow, 'details').nodes.map((n) => `${n.id}:${n.parent}`), ['a:null', 'b:null', 'c:null', 'd:null', 'e:a']);
  });

  test('a technical loop with steps inside stays a loop', () => {
    const flow = flowOf({
      steps: [step('l', { kind: 'loop', technical: true }), step('inner', { parent: 'l' })],
      connections: [],
    });
    assert.deepEqual(buildGraph(flow, 'logic').nodes.map((n) => `${n.id}:${n.kind}:${n.parent}`), ['l:loop:null', 'inner:action:l']);
  });
});

suite('notes, captions, rows and labels', () => {
  test('a note links from each distinct node it is on, a chain counting once, and lives where its first node does', () => {
    const flow = flowOf({
      steps: [step('l', { kind: 'loop' }), step('t1', { technical: true, parent: 'l' }), step('t2', { technical: true, parent: 'l' }), step('x', { parent: 'l' })],
      connections: [link('t1', 't2'), link('t2', 'x')],
      notes: [{ text: 'Why', attachedTo: ['t2', 't1', 'x', 'gone'] }],
    });
    const graph = buildGraph(flow, 'logic');
    const note = graph.nodes.find((n) => n.id === 'note0')!;
    assert.deepEqual({ kind: note.kind, title: note.title, parent: note.parent }, { kind: 'note', title: 'Why', parent: 'l' });
    assert.deepEqual(
      graph.links.filter((l) => l.kind === 'note').map((l) => `${l.id} ${l.source}>${l.target}`),
      ['note0:t1 t1>note0', 'note0:x x>note0'],
    );
  });

  test('captions join the activity and "disabled"; unknown activities have none and the fallback icon', () => {
    const flow = flowOf({
      steps: [step('a', { activity: 'commit', disabled: true }), step('b', { activity: 'teleport' }), step('c', { kind: 'decision' }), step('m', { kind: 'merge' })],
    });
    assert.deepEqual(
      buildGraph(flow, 'details').nodes.map((n) => [n.label, n.icon]),
      [['Commit object(s) · disabled', 'MfEntitiesCommit'], ['', 'GenericFallback'], ['', 'Decision'], ['', null]],
    );
  });

  test('rows: the start event lists the parameters in both modes; Details adds action, values and output', () => {
    const flow = flowOf({
      parameters: [{ name: 'Order', type: 'Sales.Order' }],
      steps: [
        step('start', { kind: 'start' }),
        step('s', { summary: 'Copy', action: 'Copy the price', values: [{ name: 'Object', value: '$Line' }], output: 'Line2' }),
        step('same', { summary: 'Same', action: 'Same' }),
      ],
    });
    const rows = (mode: 'logic' | 'details') => buildGraph(flow, mode).nodes.map((n) => n.rows.map((r) => `${r.name}=${r.value}`));
    assert.deepEqual(rows('logic'), [['$Order=Sales.Order'], [], []]);
    assert.deepEqual(rows('details'), [['$Order=Sales.Order'], ['Action=Copy the price', 'Object=$Line', 'Output=Line2'], []]);
  });

  test('error connections are labelled by mode; other connections keep their own label', () => {
    const flow = flowOf({
      steps: [step('a'), step('b')],
      connections: [link('a', 'b', { error: 'rollback' }), link('a', 'b', { error: 'without-rollback' }), link('a', 'b', { error: 'other' }), link('a', 'b', { label: 'true' })],
    });
    const labels = (mode: 'logic' | 'details') => buildGraph(flow, mode).links.map((l) => `${l.kind}:${l.label}`);
    assert.deepEqual(labels('logic'), ['error:error', 'error:error', 'error:error', 'flow:true']);
    assert.deepEqual(labels('details'), ['error:error, with rollback', 'error:error, without rollback', 'error:', 'flow:true']);
  });
});
