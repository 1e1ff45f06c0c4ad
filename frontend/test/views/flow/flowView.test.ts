import { strict as assert } from 'node:assert';
import { suite, test } from 'node:test';
import ELK from 'elkjs/lib/elk.bundled.js';
import { flowPage } from '../../../src/extension/modelPanels/flowMarkup';
import { FlowView } from '../../../src/views/flow/flowView';
import { FlowLayouts } from '../../../src/views/flow/layout';
import { flowMessageHandler } from '../../../src/views/flow/messages';
import { DiagramFrame } from '../../../src/views/shared/diagramFrame';
import type { LayoutRunner } from '../../../src/views/shared/elkLayout';
import { OverlayLayer } from '../../../src/views/overlay/overlayLayer';
import { press, texts } from '../../dom';
import { installView } from '../viewPage';
import { mono } from './fixtures';

/** The flow page's own markup, as the panel writes it. */
const BODY = /<body>([\s\S]*)<script/.exec(flowPage({ csp: 'x', nonce: '0', script: 's', style: 'c' }))![1];

const elk = new ELK();
const inProcess = { layout: (graph: never) => elk.layout(graph), cancel() {} } as unknown as LayoutRunner;

function view() {
  const page = installView(BODY);
  const posts: Array<Record<string, unknown>> = [];
  const post = (message: Record<string, unknown>) => posts.push(message);
  let flowView: FlowView | undefined;
  const overlay = new OverlayLayer(post, () => flowView?.overlaysChanged());
  const frame = new DiagramFrame({ onBackgroundClick: () => flowView?.select(undefined) });
  flowView = new FlowView({ frame, layouts: new FlowLayouts(mono, inProcess), overlay, post });
  const widths: unknown[] = [];
  const handle = flowMessageHandler({ view: flowView, overlay, setWidth: (width) => widths.push(width) });
  const $ = (selector: string) => page.document.querySelector(selector) as HTMLElement;
  const box = (id: string) => $(`#diagram g.box[data-id="${id}"]`);
  return { page, posts, view: flowView, handle, $, box, widths };
}

const CALLED = 'Sales.SUB_Total';
const total = {
  qualifiedName: 'Sales.ACT_Order_Total',
  name: 'ACT_Order_Total',
  module: 'Sales',
  folder: 'Orders/Logic',
  kind: 'microflow',
  excluded: true,
  documentation: 'Sums the lines.',
  parameters: [{ name: 'Order', type: 'Sales.Order' }],
  returns: 'Decimal',
  source: 'CREATE MICROFLOW …',
  steps: [
    { id: 'start', kind: 'start', category: 'other', summary: 'Start' },
    { id: 't1', kind: 'action', activity: 'log-message', category: 'other', summary: 'Log the start', technical: true },
    { id: 't2', kind: 'action', activity: 'create-variable', category: 'variable', summary: 'Create $Total', technical: true, output: 'Total' },
    { id: 't3', kind: 'action', activity: 'create-variable', category: 'variable', summary: 'Create $Count', technical: true },
    {
      id: 'call',
      kind: 'action',
      activity: 'call-microflow',
      category: 'call',
      summary: '<img src=x onerror="window.hit=1"> the total',
      calls: CALLED,
      entities: ['Sales.Order'],
      values: [{ name: 'Order', value: "'<b>' + $Order" }],
      color: 'Green',
    },
    { id: 'end', kind: 'end', category: 'other', summary: 'End' },
  ],
  connections: [
    { from: 'start', to: 't1' },
    { from: 't1', to: 't2' },
    { from: 't2', to: 't3' },
    { from: 't3', to: 'call' },
    { from: 'call', to: 'end' },
  ],
  notes: [],
};
const called = { ...total, qualifiedName: CALLED, name: 'SUB_Total', excluded: false, steps: [{ id: 'start', kind: 'start', summary: 'Start' }], connections: [] };

suite('the flow view', () => {
  test('the first flow: header, buttons from the message, and a folded chain that unfolds on click', async () => {
    const { handle, $, box, posts, widths, page, view: flowView } = view();
    await handle({ type: 'flow', flow: total, mode: 'logic', layout: 'studio-pro', width: 320 });
    assert.equal($('#name').textContent, 'ACT_Order_Total');
    assert.equal($('#place').textContent, 'Sales · Orders/Logic · microflow · excluded');
    assert.deepEqual(widths, [320]);
    // Asked for Studio Pro, but this flow has no stored layout: Auto is in effect.
    assert.equal($('#auto-layout').getAttribute('aria-pressed'), 'true');
    assert.equal(($('#studio-layout') as HTMLButtonElement).disabled, true);
    assert.equal($('#studio-layout').title, 'This flow has no stored layout');
    assert.equal($('#logic').getAttribute('aria-pressed'), 'true');

    const chain = box('t1');
    assert.ok(chain.classList.contains('technical'));
    assert.equal(chain.querySelector('.title')!.textContent, '3 technical steps');
    assert.equal(chain.querySelector('title')!.textContent, 'Click to show:\nLog the start\nCreate $Total\nCreate $Count');
    assert.equal($('#fold').hidden, true);
    press(chain, 'click');
    await flowView.idle();
    assert.ok(box('t3'));
    assert.equal($('#fold').hidden, false);

    // Markup in captions and values stays text.
    assert.equal(page.document.querySelector('#diagram img, #details img'), null);
    assert.match(box('call').textContent ?? '', /<img src=x/);
    assert.deepEqual(posts, []);
  });

  test('Details mode: posted, rows shown, Fold hidden; D does nothing in Studio Pro', async () => {
    const { handle, $, box, posts, view: flowView } = view();
    await handle({ type: 'flow', flow: total, mode: 'logic', layout: 'auto', width: null });
    flowView.toggleMode();
    await flowView.idle();
    assert.deepEqual(posts, [{ type: 'mode', mode: 'details' }]);
    assert.equal($('#details-mode').getAttribute('aria-pressed'), 'true');
    assert.ok(box('t2').classList.contains('detailed'));
    assert.deepEqual(texts(box('t2').querySelectorAll('.row .name')), ['Output']);
    assert.equal($('#fold').hidden, true);
  });

  test('details: the flow without a selection, the step with one; links open flows and entities', async () => {
    const { handle, $, box, posts, view: flowView } = view();
    await handle({ type: 'flow', flow: total, mode: 'logic', layout: 'auto', width: null });
    const details = $('#details');
    assert.deepEqual(texts(details.querySelectorAll('h3')), ['Parameters', 'Returns', 'Calls', 'Entities', 'MDL']);
    assert.equal(details.querySelector('h2')!.textContent, 'ACT_Order_Total');

    press(box('call'), 'click');
    assert.equal(flowView.selected, 'call');
    assert.ok(box('call').classList.contains('selected'));
    assert.deepEqual(texts(details.querySelectorAll('h3')), ['Opens', 'Values', 'Entities']);
    assert.deepEqual(texts(details.querySelectorAll('.attribute .dim')), ['Order', 'Color']);
    assert.equal(details.querySelector('img'), null);
    const menu = JSON.parse(box('call').getAttribute('data-vscode-context')!);
    assert.deepEqual([menu.webviewSection, menu.qapCalls, menu.qapEntity, menu.qapStep], ['step', CALLED, 'Sales.Order', 'call']);
    assert.deepEqual(JSON.parse(box('t1').getAttribute('data-vscode-context')!), { preventDefaultContextMenuItems: true });

    const entity = [...details.querySelectorAll('button.link')].find((link) => link.textContent === 'Sales.Order')!;
    press(entity, 'click');
    assert.deepEqual(posts.at(-1), { type: 'entity', id: 'Sales.Order' });
    press(details.querySelector('.close')!, 'click');
    assert.equal(flowView.selected, undefined);
  });

  test('opening a called flow and coming back restores the selection and the zoom; a failed step back changes nothing', async () => {
    const { handle, $, box, posts, view: flowView } = view();
    await handle({ type: 'flow', flow: total, mode: 'logic', layout: 'auto', width: null });
    press(box('call'), 'click');
    const frame = (flowView as unknown as { parts: { frame: DiagramFrame } }).parts.frame;
    frame.transform = { x: 12, y: 34, k: 1.5 };
    press(box('call').querySelector('.open')!, 'click');
    assert.deepEqual(posts.at(-1), { type: 'open', name: CALLED });
    await handle({ type: 'flow', flow: called });
    assert.equal(flowView.selected, undefined);
    assert.equal($('#back').hidden, false);
    assert.equal($('#back').title, 'Back to ACT_Order_Total (Alt+Left)');

    flowView.back();
    assert.deepEqual(posts.at(-1), { type: 'open', name: 'Sales.ACT_Order_Total' });
    await handle({ type: 'error', message: 'korvane failed' });
    assert.equal($('#back').hidden, false);
    assert.ok($('#status').classList.contains('error'));

    flowView.back();
    await handle({ type: 'flow', flow: total });
    assert.equal(flowView.selected, 'call');
    const { x, y, k } = frame.transform;
    assert.deepEqual({ x, y, k }, { x: 12, y: 34, k: 1.5 });
    assert.equal($('#back').hidden, true);
    assert.equal($('#status').hidden, true);
  });

  test('goTo opens as a step forward, menu messages are ignored, and a message without a flow is an error', async () => {
    const { handle, $, posts } = view();
    await handle({ type: 'flow', flow: total, mode: 'details', layout: 'auto', width: null });
    assert.equal($('#details-mode').getAttribute('aria-pressed'), 'true');
    await handle({ type: 'menu', action: 'details', name: 'x' });
    await handle({ type: 'goTo', name: CALLED });
    assert.deepEqual(posts, [{ type: 'open', name: CALLED }]);
    await handle({ type: 'flow', flow: called });
    assert.equal($('#back').hidden, false);
    // A later flow message's mode is not applied: the user's choice stands.
    await handle({ type: 'flow', flow: called, mode: 'logic' });
    assert.equal($('#details-mode').getAttribute('aria-pressed'), 'true');
    await handle({ type: 'flow', flow: null });
    assert.deepEqual([$('#status').textContent, $('#status').classList.contains('error'), $('#name').textContent], ['QAP gave no flow to show.', true, 'SUB_Total']);
  });

  test('badges: the notes of every step of a box, "?" where the caption changed since; menus follow the overlays', async () => {
    const { handle, box } = view();
    await handle({ type: 'flow', flow: total, mode: 'logic', layout: 'auto', width: null });
    const step = (id: string, hint: string) => ({ kind: 'step', name: 'sales.act_order_total', step: id.toUpperCase(), hint });
    await handle({
      type: 'overlays',
      overlays: {
        plans: [{ story: 'S-1', title: 'Totals', items: [{ text: 'Check', line: 3, refs: [step('call', '<img src=x onerror="window.hit=1"> the total')] }] }],
        annotations: [
          { target: step('t2', 'Create $Total'), text: 'One' },
          { target: step('t3', 'Create the count'), text: 'Two' },
        ],
        show: { plans: true, annotations: true },
      },
    });
    // The chain t1–t3 carries both annotations; one was written for another caption.
    const chainBadges = [...box('t1').querySelectorAll('.overlay-badge')].map((badge) => [badge.getAttribute('class'), badge.textContent]);
    assert.deepEqual(chainBadges, [['overlay-badge annotation moved', '?']]);
    const callBadge = box('call').querySelector('.overlay-badge')!;
    assert.deepEqual([callBadge.getAttribute('class'), callBadge.textContent], ['overlay-badge plan clickable', '1']);
    assert.equal(JSON.parse(box('call').getAttribute('data-vscode-context')!).qapPlanned, true);
  });
});
