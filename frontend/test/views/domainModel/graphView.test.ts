import assert from 'node:assert/strict';
import { suite, test } from 'node:test';
import type { Graph, GraphNode } from '../../../src/views/domainModel/graph';
import { GraphView, type Disc, type GraphLine } from '../../../src/views/domainModel/graphMode/graphView';
import type { Link } from '../../../src/views/domainModel/links';
import { DiagramFrame } from '../../../src/views/shared/diagramFrame';
import { installView } from '../viewPage';

const node = (id: string): GraphNode => ({ id, module: 'M', name: id, kind: 'persistent', stub: false, rows: [] });
const association = (id: string, source: string, target: string): Link => ({
  id,
  kind: 'association',
  source,
  target,
  label: id,
  sourceEnd: '*',
  targetEnd: '1',
  both: false,
});

const GRAPH: Graph = {
  nodes: ['A', 'B', 'C', 'D', 'E'].map(node),
  links: [association('ab', 'A', 'B'), association('bc', 'B', 'C'), association('cd', 'C', 'D'), association('ae', 'A', 'E'), association('aa1', 'A', 'A'), association('aa2', 'A', 'A'), association('aa3', 'A', 'A')],
};

function graphView(reducedMotion = false) {
  const page = installView('<main><svg id="diagram"></svg></main>');
  const frame = new DiagramFrame({ onBackgroundClick: () => {} });
  const events = { moved: 0, opening: [] as (number | null)[] };
  const view = new GraphView(
    frame.layer('nodes'),
    frame.layer('names'),
    {
      moved: () => events.moved++,
      choose: () => {},
      focus: () => {},
      hover: () => {},
      opening: (t) => events.opening.push(t),
    },
    { measure: (text) => text.length * 6, pointer: (event) => frame.pointer(event), reducedMotion: () => reducedMotion },
  );
  return { page, view, events };
}

/** Where an element's translate puts it (the page writes `translate(x,y)`, WebKit reads back `translate(x y)`). */
function translated(element: Element): [number, number] {
  const found = /^translate\(([^,\s]+)[,\s]+([^)\s]+)\)$/.exec(element.getAttribute('transform') ?? '');
  assert.ok(found, `${element.getAttribute('data-id')} is placed by a translate`);
  return [Number(found[1]), Number(found[2])];
}

/** Every circle as drawn against where the view says it is, and every line end on its drawn circle. */
function drawnAsTold(page: ReturnType<typeof graphView>['page'], drawn: { discs: Disc[]; lines: GraphLine[] }): void {
  const at = new Map<string, { x: number; y: number; radius: number }>();
  for (const disc of drawn.discs) {
    const [x, y] = translated(page.document.querySelector(`.disc[data-id="${disc.id}"]`)!);
    assert.ok(Math.abs(x - (disc.x + disc.radius)) < 0.01 && Math.abs(y - (disc.y + disc.radius)) < 0.01, `${disc.id} drawn where it is`);
    at.set(disc.id, { x, y, radius: disc.radius });
    const name = page.document.querySelector(`.names text[data-id="${disc.id}"]`)!;
    if (name.classList.contains('off')) continue;
    const [nx, ny] = translated(name);
    assert.ok(Math.abs(nx - x) < 0.01 || Math.abs(ny - y) < 0.01, `${disc.id}'s name beside its circle`);
  }
  for (const line of drawn.lines) {
    if (line.source === line.target) continue;
    for (const [end, id] of [[line.points[0], line.source], [line.points[1], line.target]] as const) {
      const c = at.get(id)!;
      assert.ok(Math.abs(Math.hypot(end.x - c.x, end.y - c.y) - c.radius) < 0.05, `${line.id} ends on ${id}`);
    }
  }
}

const centres = (discs: readonly Disc[]) => Object.fromEntries(discs.map((disc) => [disc.id, [disc.x + disc.radius, disc.y + disc.radius]]));

suite('the graph drawing', () => {
  test('switching away and back twice shows the same positions, and a focus leaves them as they were', async () => {
    const { view } = graphView();
    const first = await view.draw(GRAPH, { temporary: false, settle: true });
    const before = centres(first!.discs);
    view.stop();
    const second = await view.draw(GRAPH, { temporary: false, settle: true });
    assert.deepEqual(centres(second!.discs), before);
    const focused = await view.draw({ nodes: GRAPH.nodes.slice(0, 3), links: GRAPH.links.slice(0, 2) }, { temporary: true, settle: true });
    assert.notDeepEqual(centres(focused!.discs), Object.fromEntries(Object.entries(before).slice(0, 3)), 'the focused arrangement moved');
    view.stop();
    const back = await view.draw(GRAPH, { temporary: false, settle: true });
    assert.deepEqual(centres(back!.discs), before);
    view.stop();
  });

  test('while the simulation runs and at rest, names and line ends stay with the circles as drawn', async () => {
    const { page, view, events } = graphView();
    const drawn = (await view.draw(GRAPH, { temporary: false, settle: false }))!;
    // Between two placings of the names, at a few moments of the run.
    for (const wait of [40, 70, 110]) {
      await new Promise((resolve) => setTimeout(resolve, wait));
      drawnAsTold(page, drawn);
    }
    const moving = events.moved;
    view.zoomed(2);
    drawnAsTold(page, drawn);
    const rest = await new Promise<number>((resolve) => {
      let last = -1;
      const check = setInterval(() => {
        if (events.moved === last) resolve(clearInterval(check) ?? last);
        last = events.moved;
      }, 400);
    });
    assert.ok(rest > moving, 'the simulation moved the circles');
    drawnAsTold(page, drawn);
    view.stop();
  });

  test('a node with three self-links has a badge reading 3, 25 wide, hidden once its circle is under 5 pixels', async () => {
    const { page, view } = graphView();
    await view.draw(GRAPH, { temporary: false, settle: true });
    const badge = page.document.querySelector('.disc[data-id="A"] .badge')!;
    assert.equal(badge.querySelector('text')?.textContent, '3');
    assert.equal(badge.querySelector('rect')?.getAttribute('width'), '25');
    assert.match(badge.querySelector('title')!.textContent!, /^A is linked to itself:\naa1 \(\* → 1\)/);
    assert.equal(page.document.querySelector('.disc[data-id="B"] .badge'), null);
    assert.equal(badge.getAttribute('display'), null);
    const radius = Number(page.document.querySelector('.disc[data-id="A"] .body')!.getAttribute('width')) / 2;
    view.zoomed(4.9 / radius);
    assert.equal(badge.getAttribute('display'), 'none');
    view.stop();
  });

  test('circles and names are keyed by id and texts stay texts', async () => {
    const { page, view } = graphView();
    const hostile = '<img src=x onerror="window.ran = true">';
    await view.draw({ nodes: [{ ...node('X'), name: hostile }, node('Y')], links: [association('xy', 'X', 'Y')] }, { temporary: false, settle: true });
    const name = page.document.querySelector('.names text[data-id="X"]')!;
    assert.equal(name.textContent, hostile);
    assert.equal(page.document.querySelector('img'), null);
    assert.match(page.document.querySelector('.disc[data-id="X"] title')!.textContent!, /\(persistent, 1 link\)$/);
    view.stop();
  });

  test('with reduced motion the graph settles before it is drawn and does not open', async () => {
    const { view, events } = graphView(true);
    const drawn = await view.draw(GRAPH, { temporary: false, settle: false });
    view.open();
    assert.deepEqual(events.opening, []);
    const again = await view.draw(GRAPH, { temporary: false, settle: false });
    assert.deepEqual(centres(again!.discs), centres(drawn!.discs), 'settled: nothing left to move');
    view.stop();
  });
});
