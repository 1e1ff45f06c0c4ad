import assert from 'node:assert/strict';
import { suite, test } from 'node:test';
import { domainModelPage } from '../../../src/extension/modelPanels/domainModelMarkup';
import { startDomainModelView } from '../../../src/views/domainModel/start';
import { MAX_TEXT_WIDTH } from '../../../src/views/domainModel/boxSize';
import { afterPaint } from '../../../src/views/shared/slices';
import { key, press } from '../../dom';
import { deliver, installView } from '../viewPage';
import { InProcessElk, inProcessElk, MODEL_DOCUMENT, USAGE_DOCUMENT } from './fixtures';

/** The domain model page's own markup, as the panel writes it. */
function pageBody(): string {
  const html = domainModelPage({ csp: 'qap://qap.localhost', nonce: '0'.repeat(32), script: 'webview.js', style: 'webview.css' });
  return html.slice(html.indexOf('<body>') + 6, html.lastIndexOf('<script'));
}

async function openView(makeWorker = inProcessElk) {
  const page = installView(pageBody());
  const { view, loop } = startDomainModelView({ makeWorker });
  const send = async (message: unknown) => {
    deliver(page, message);
    await loop.idle();
  };
  const $ = (selector: string) => page.document.querySelector<HTMLElement>(selector);
  const $$ = (selector: string) => [...page.document.querySelectorAll<HTMLElement>(selector)];
  const boxes = () => $$('#diagram g.box').map((box) => box.getAttribute('data-id'));
  const choices = () => page.posted.filter((m) => (m as { type: string }).type === 'choices').map((m) => (m as { choices: unknown }).choices);
  const stop = () => {
    loop.stop();
    view.state.choices.layout = 'diagram';
  };
  return { page, view, loop, send, $, $$, boxes, choices, stop };
}

/** The records a menu asked for on the element would merge, inner ones winning, as the frame does. */
function menuAt(target: Element, ask: 'press' | 'key' = 'press'): Record<string, unknown> {
  if (ask === 'press') press(target, 'mousedown', { button: 2 });
  else key(target, 'F10', { shiftKey: true });
  const records: Record<string, unknown>[] = [];
  for (let element: Element | null = target; element; element = element.parentElement) {
    const text = element.getAttribute('data-vscode-context');
    if (text !== null) records.unshift(JSON.parse(text));
  }
  return Object.assign({}, ...records);
}

/** Workers whose layouts wait until the test lets each answer or fail. */
function heldLayouts() {
  const held: { worker: InProcessElk; answer(): void; fail(): void }[] = [];
  const waiting: (() => void)[] = [];
  const make = () => {
    const worker = new InProcessElk();
    const post = worker.postMessage.bind(worker);
    worker.postMessage = (message) => {
      if (message.cmd !== 'layout') return post(message);
      const fail = () => worker.onmessage?.({ data: { id: message.id, error: { message: 'Maximum call stack size exceeded' } } });
      held.push({ worker, answer: () => post(message), fail });
      waiting.shift()?.();
    };
    return worker as unknown as Worker;
  };
  /** The `count`th layout asked for, once it is. */
  const nth = async (count: number) => {
    while (held.length < count) await new Promise<void>((resolve) => waiting.push(resolve));
    return held[count - 1];
  };
  return { make, nth };
}

const model = (changes: Record<string, unknown> = {}) => ({ type: 'model', model: MODEL_DOCUMENT, choices: null, width: null, ...changes });
const details = (v: Awaited<ReturnType<typeof openView>>) => v.$('#details')!;
const headings = (v: Awaited<ReturnType<typeof openView>>) => v.$$('#details h3').map((h) => h.textContent);

suite('the domain model view', () => {
  test('says ready, draws the own modules with stubs for linked ones that are off, and its legend', async () => {
    const v = await openView();
    assert.deepEqual(v.page.posted[0], { type: 'ready' });
    await v.send({ type: 'loading' });
    assert.equal(v.$('#status')!.textContent, 'Reading the Mendix project…');
    await v.send(model());
    assert.equal(v.$('#status')!.hidden, true);
    assert.deepEqual(v.boxes(), ['Sales.Order', 'Sales.Line', 'Sales.Filter', 'Sales.Attachment', 'Customers.Customer', 'Customers.Note', 'System.FileDocument']);
    const stub = v.$('#diagram g.box[data-id="System.FileDocument"]')!;
    assert.ok(stub.classList.contains('stub'));
    assert.equal(stub.querySelectorAll('.row').length, 0);
    assert.deepEqual(v.$$('#diagram g.module > text').map((t) => t.textContent), ['Sales', 'Customers', 'System']);
    assert.equal(v.$('#legend')!.hidden, false);
    assert.ok(v.$$('#legend-items .legend-item span').some((s) => s.textContent === 'In a module that is off'));
    const order = v.$('#diagram g.box[data-id="Sales.Order"]')!;
    press(order, 'mousedown', { button: 0 });
    key(order, 'F10');
    assert.equal(order.hasAttribute('data-vscode-context'), false, 'menu data waits until a menu is asked for');
    assert.deepEqual(menuAt(order.querySelector('.title')!), {
      webviewSection: 'entity',
      preventDefaultContextMenuItems: true,
      qapName: 'Sales.Order',
      qapRef: 'entity:Sales.Order',
      qapKind: 'entity',
      qapRefName: 'Sales.Order',
      qapModule: 'Sales',
    });
    const association = v.$('#diagram g.line.association path.stroke')!;
    assert.equal(association.getAttribute('marker-end'), 'url(#arrow)');
    assert.deepEqual(menuAt(association), { webviewSection: 'association', preventDefaultContextMenuItems: true, qapName: (association.closest('g.line') as unknown as { __data__: { id: string } }).__data__.id.slice('association:'.length) });
    assert.deepEqual(menuAt(v.$('#diagram')!), { preventDefaultContextMenuItems: true }, 'the background offers none');
    v.stop();
  });

  test('stored choices and width come only with the first model; changes are posted', async () => {
    const v = await openView();
    await v.send(model({ choices: { modules: ['Admin'], attributes: false, legend: false }, width: 400 }));
    assert.deepEqual(v.boxes(), ['Admin.Account', 'System.User']);
    assert.equal(v.$('#details')!.style.width, '400px');
    assert.equal((v.$('#legend') as HTMLDetailsElement).open, false);
    assert.equal(v.page.posted.filter((m) => (m as { type: string }).type === 'width').length, 0, 'the stored width is not reported back');
    const sales = v.$$('#modules label').find((label) => label.textContent?.startsWith('Sales'))!.querySelector('input')!;
    sales.click();
    await v.view.redraw();
    assert.deepEqual((v.choices().at(-1) as { modules: string[] }).modules, ['Admin', 'Sales']);
    await v.send(model({ choices: { modules: ['Codes'] }, width: 200 }));
    assert.ok(v.boxes().includes('Sales.Order'), 'a later model keeps what the user chose');
    assert.equal(v.$('#details')!.style.width, '400px');
    v.stop();
  });

  test('all modules off: "Nothing to show" and no legend', async () => {
    const v = await openView();
    await v.send(model({ choices: { modules: [] } }));
    assert.equal(v.$('#empty')!.hidden, false);
    assert.equal(v.$('#legend')!.hidden, true);
    assert.deepEqual(v.boxes(), []);
    v.stop();
  });

  test('the usage before and after the model, and when it fails', async () => {
    const v = await openView();
    await v.send({ type: 'usage', usage: null, problem: null });
    assert.equal(v.$('#usage')!.textContent, 'Reading flows…');
    await v.send({ type: 'usage', usage: USAGE_DOCUMENT, problem: null });
    assert.equal(v.$('#usage')!.textContent, '1 flow could not be read');
    assert.equal(v.$('#usage')!.title, 'Sales.Broken');
    await v.send(model({ choices: { modules: ['Sales', 'Customers'], microflows: true } }));
    assert.ok(v.boxes().includes('flow:Sales.ACT_Submit'));
    await v.send({ type: 'usage', usage: null, problem: null });
    assert.equal(v.$('#usage')!.textContent, '1 flow could not be read', 'a read that starts again leaves the known usage');

    const w = await openView();
    await w.send(model());
    w.view.select('Customers.Note');
    assert.ok(details(w).textContent!.includes('Reading flows…'));
    await w.send({ type: 'usage', usage: null, problem: 'qap crashed' });
    assert.equal(w.$('#usage')!.textContent, 'Could not read the flows: qap crashed');
    assert.ok(details(w).textContent!.includes('The flows could not be read.'));
    await w.send({ type: 'usage', usage: USAGE_DOCUMENT, problem: null });
    assert.ok(details(w).textContent!.includes('No microflow or nanoflow.'));
    assert.deepEqual(headings(w), ['Used by']);
    v.stop();
    w.stop();
  });

  test('entity, enumeration and association details, with every heading rule', async () => {
    const v = await openView();
    await v.send(model());
    await v.send({ type: 'usage', usage: USAGE_DOCUMENT, problem: null });
    v.view.select('Sales.Order');
    assert.equal(v.$('#details h2')!.textContent, 'Order');
    assert.equal(v.$('#details p.dim')!.textContent, 'Sales · persistent');
    assert.equal(v.$('#details .doc')!.textContent, 'An order.\nOf a customer.');
    assert.deepEqual(headings(v), ['Attributes', 'Links', 'Event handlers', 'Used by 2 flows', 'MDL']);
    const attribute = v.$$('#details .attribute')[0];
    assert.equal(attribute.querySelector('.required')!.textContent, 'Number');
    assert.equal(attribute.querySelector('div.dim')!.textContent, 'required, unique, default 1000');
    const texts = v.$$('#details .attribute').map((row) => row.textContent);
    assert.ok(texts.includes('Customers.Customer Order_Customer (1 → 1)'));
    assert.ok(texts.includes('Sales.Line Line_Order (1 → *)'), "this side's end first");
    assert.ok(texts.includes('Sales.BCo_Order before commit, error if it returns false'));
    assert.ok(texts.includes('Sales.ACT_Submit parameter, commit'));

    v.view.select('association:Sales.Order_Customer');
    assert.deepEqual(headings(v), ['Between', 'Type']);
    assert.equal(v.$('#details .between')!.textContent, 'Order 1 → 1 Customer');
    assert.equal(v.$('#details .between button')!.title, 'Sales.Order');
    assert.ok(details(v).textContent!.includes('Reference: one to one'));
    assert.ok(details(v).textContent!.includes('Owned by both entities'));
    v.view.select('association:Sales.Line_Order');
    assert.ok(details(v).textContent!.includes('Reference: many Line to one Order'));
    assert.ok(details(v).textContent!.includes('Owned by Line'));
    v.view.select('association:Sales.Order_Tags');
    assert.ok(details(v).textContent!.includes('Reference set: many to many'));

    v.$$('#details button.close')[0].click();
    assert.equal(details(v).hidden, true);
    v.view.select('flow:Sales.BCo_Order');
    assert.deepEqual(headings(v), ['Event handler of', 'Entities']);
    v.$$('#details .open-flow')[0].click();
    assert.deepEqual(v.page.posted.at(-1), { type: 'openFlow', name: 'Sales.BCo_Order' });
    v.stop();
  });

  test("an attribute's enumeration link switches enumerations on and selects it", async () => {
    const v = await openView();
    await v.send(model());
    v.view.select('Sales.Order');
    v.$$('#details .attribute button.link').find((button) => button.textContent === 'Sales.Status')!.click();
    await v.view.redraw();
    await new Promise((resolve) => setTimeout(resolve, 20));
    assert.equal(v.view.state.choices.enumerations, true);
    assert.ok(v.boxes().includes('Sales.Status'));
    assert.equal(v.$('#details h2')!.textContent, 'Status');
    assert.deepEqual(headings(v), ['Values', 'Used by']);
    assert.ok(v.$$('#details .attribute').map((row) => row.textContent).includes('Done Finished'));
    v.stop();
  });

  test('goTo, the menu actions, the focus and Escape', async () => {
    const v = await openView();
    await v.send(model());
    await v.send({ type: 'menu', action: 'focus', name: 'Customers.Customer' });
    assert.equal(v.$('#focus')!.hidden, false);
    assert.equal(v.$('#focus-name')!.textContent, 'Customer');
    assert.deepEqual(v.boxes(), ['Sales.Order', 'Customers.Customer']);
    const customer = v.$('#diagram g.box[data-id="Customers.Customer"]')!;
    assert.equal(menuAt(customer, 'key').qapFocused, true);

    await v.send({ type: 'goTo', id: 'Admin.Account' });
    assert.equal(v.view.state.focus, undefined, 'going to an element clears the focus');
    assert.ok(v.boxes().includes('Admin.Account'), 'and switches its module on');
    assert.equal(menuAt(v.$('#diagram g.box[data-id="Customers.Customer"]')!).qapFocused, undefined, 'asked again, the menu follows the focus');
    assert.equal(v.view.state.selection, 'Admin.Account');
    await v.send({ type: 'goTo', id: 'Nowhere.Thing' });
    assert.equal(v.view.state.selection, 'Admin.Account', 'an unknown id is ignored');

    await v.send({ type: 'menu', action: 'details', name: 'Sales.Order_Customer' });
    assert.equal(v.view.state.selection, 'association:Sales.Order_Customer');
    await v.send({ type: 'menu', action: 'module', name: 'Codes' });
    assert.equal(v.view.state.choices.enumerations, true, 'a module with only enumerations switches them on');
    assert.deepEqual(v.boxes(), ['Codes.Country']);
    assert.equal(v.view.state.selection, undefined);

    await v.send({ type: 'menu', action: 'focus', name: 'Codes.Country' });
    v.view.select('Codes.Country');
    const search = v.$('#search') as HTMLInputElement;
    search.value = 'order';
    search.dispatchEvent(new v.page.window.Event('input'));
    assert.ok(v.$$('#results .result').length > 0);
    key(v.page.document.body, 'Escape');
    assert.equal(search.value, '');
    assert.equal(v.$$('#results .result').length, 0);
    key(v.page.document.body, 'Escape');
    assert.equal(v.view.state.selection, undefined);
    key(v.page.document.body, 'Escape');
    await v.view.redraw();
    assert.equal(v.view.state.focus, undefined);
    v.stop();
  });

  test('clicks: a box selects, a line selects its far end or its association, the background clears', async () => {
    const v = await openView();
    await v.send(model());
    press(v.$('#diagram g.box[data-id="Sales.Line"] .body')!, 'click');
    assert.equal(v.view.state.selection, 'Sales.Line');
    assert.ok(v.$('#diagram g.box[data-id="Customers.Note"]')!.classList.contains('faded'));
    assert.ok(!v.$('#diagram g.box[data-id="Sales.Order"]')!.classList.contains('faded'), 'a neighbour stays');
    assert.ok(v.$('#diagram g.box[data-id="Sales.Line"]')!.classList.contains('selected'));
    // The click itself stays cheap, so the events behind it (a double click's second) are not held
    // up: the pane follows after a paint, showing the last of the clicks made meanwhile.
    assert.equal(details(v).hidden, true);
    press(v.$('#diagram g.box[data-id="Sales.Order"] .body')!, 'click');
    await afterPaint();
    assert.equal(v.$('#details h2')!.textContent, 'Order');
    press(v.$('#diagram g.box[data-id="Sales.Line"] .body')!, 'click');
    press(v.$('#diagram g.line[class~="generalization"] path.hit')!, 'click');
    assert.equal(v.view.state.selection, 'System.FileDocument');
    press(v.$('#diagram g.line[class~="generalization"] path.hit')!, 'click');
    assert.equal(v.view.state.selection, 'Sales.Attachment', 'from the target, the source');
    press(v.$('#diagram g.line[class~="association"] path.hit')!, 'click');
    assert.match(v.view.state.selection!, /^association:/);
    press(v.$('#diagram')!, 'click');
    assert.equal(v.view.state.selection, undefined);
    assert.equal(v.$$('#diagram .faded').length, 0);
    await afterPaint();
    assert.equal(details(v).hidden, true);
    v.stop();
  });

  test('with Move on a box follows the pointer and only its lines are routed again, the self-association as a loop', async () => {
    const v = await openView();
    await v.send(model());
    v.$('#move')!.click();
    assert.equal(v.page.document.body.classList.contains('moving'), true);
    assert.equal((v.choices().at(-1) as { move: boolean }).move, true);
    const box = v.$('#diagram g.box[data-id="Sales.Order"]')!;
    const untouched = v.$('#diagram g.line[class~="generalization"] path.stroke')!.getAttribute('d');
    const before = /translate\(([-\d.]+),([-\d.]+)\)/.exec(box.getAttribute('transform')!)!.slice(1).map(Number);
    const k = v.view.frame.transform.k;
    const drag = (type: string, x: number, target: EventTarget) =>
      target.dispatchEvent(new v.page.window.MouseEvent(type, { clientX: x, clientY: 0, button: 0, bubbles: true, view: v.page.window }));
    drag('mousedown', 0, box.querySelector('.body')!);
    drag('mousemove', 2, v.page.window);
    assert.equal(box.getAttribute('transform'), `translate(${before[0]},${before[1]})`, 'not before 4 pixels');
    drag('mousemove', 80, v.page.window);
    drag('mouseup', 80, v.page.window);
    const after = /translate\(([-\d.]+),([-\d.]+)\)/.exec(box.getAttribute('transform')!)!.slice(1).map(Number);
    assert.ok(Math.abs(after[0] - before[0] - 80 / k) < 1e-6 && after[1] === before[1]);
    const loop = v.$('#diagram g.line[class~="association"]')!;
    const self = v.$$('#diagram g.line').find((line) => (line as unknown as { __data__: { id: string } }).__data__.id === 'association:Sales.Order_Previous')!;
    const right = after[0] + Number(box.querySelector('.body')!.getAttribute('width'));
    assert.equal((self as unknown as { __data__: { points: { x: number }[] } }).__data__.points.length, 4);
    assert.equal((self as unknown as { __data__: { points: { x: number }[] } }).__data__.points[1].x, right + 30);
    assert.ok(loop);
    assert.equal(v.$('#diagram g.line[class~="generalization"] path.stroke')!.getAttribute('d'), untouched, 'a line away from the box keeps its route');
    v.stop();
  });

  test('names far too long for the drawing are cut with an ellipsis there and whole in the tooltips', async () => {
    const v = await openView();
    const long = (head: string) => head + 'x'.repeat(10000);
    const [entity, attribute, association, module] = [long('Entity'), long('Attribute'), long('Association'), long('Module')];
    const document = structuredClone(MODEL_DOCUMENT) as unknown as { modules: unknown[]; entities: unknown[]; associations: unknown[] };
    document.modules.push({ name: module, origin: 'own' });
    document.entities.push(
      { qualifiedName: `Sales.${entity}`, module: 'Sales', name: entity, kind: 'persistent', documentation: '', attributes: [{ name: attribute, type: 'String', required: false }] },
      { qualifiedName: `${module}.Small`, module, name: 'Small', kind: 'persistent', documentation: '', attributes: [] },
    );
    document.associations.push({ qualifiedName: `Sales.${association}`, module: 'Sales', name: association, from: 'Sales.Order', to: `Sales.${entity}`, type: 'Reference', owner: 'Default' });
    await v.send(model({ model: document }));
    const box = v.$$('#diagram g.box').find((g) => g.getAttribute('data-id') === `Sales.${entity}`)!;
    assert.ok(Number(box.querySelector('.body')!.getAttribute('width')) < 2 * MAX_TEXT_WIDTH, 'the box as wide as its cut texts');
    const frame = v.$$('#diagram g.module').find((g) => g.querySelector('title')!.textContent === module)!;
    const line = v.$$('#diagram g.line').find((g) => g.querySelector('title')!.textContent!.startsWith(association))!;
    const label = v.$$('#diagram .labels text.label').find((text) => text.textContent!.startsWith('Association'))!;
    const row = box.querySelector('.row')!;
    for (const [what, drawn, whole, tooltip] of [
      ['entity', box.querySelector('.title')!.textContent!, entity, box.querySelector(':scope > title')!.textContent!],
      ['attribute', row.querySelector('text')!.textContent!, attribute, row.querySelector('title')!.textContent!],
      ['module', frame.querySelector('text')!.textContent!, module, frame.querySelector('title')!.textContent!],
      ['association', label.textContent!, association, line.querySelector('title')!.textContent!],
    ]) {
      assert.ok(drawn.endsWith('…') && whole.startsWith(drawn.slice(0, -1)) && drawn.length < 100, `${what}: ${drawn.length} characters drawn`);
      assert.ok(tooltip.includes(whole), `${what}: whole in the tooltip`);
    }
    assert.equal(v.$('#diagram g.box[data-id="Sales.Order"] .title')!.textContent, 'Order', 'a name that fits stays whole');
    v.stop();
  });

  test('names and documentation holding markup are shown as text', async () => {
    const v = await openView();
    const hostile = '<img src=x onerror="window.ran=1">';
    const document = structuredClone(MODEL_DOCUMENT);
    document.entities[1].name = hostile;
    document.entities[1].documentation = `<script>window.ran=1</script>`;
    (document.entities[1].attributes[0] as { name: string }).name = `<b>${hostile}</b>`;
    await v.send(model({ model: document }));
    v.view.select('Sales.Line');
    assert.equal(v.$('#diagram g.box[data-id="Sales.Line"] .title')!.textContent, hostile);
    assert.equal(v.$('#details h2')!.textContent, hostile);
    assert.equal(v.page.document.querySelectorAll('img, b, #details script').length, 0);
    v.stop();
  });

  test('graph mode and back: the mode is posted, circles replace boxes, Move hides, hubs list the most linked', async () => {
    const v = await openView();
    await v.send(model());
    v.$('#as-graph')!.click();
    await v.view.redraw({ settle: true });
    assert.equal((v.choices().at(-1) as { layout: string }).layout, 'graph');
    assert.equal(v.$('#as-graph')!.getAttribute('aria-pressed'), 'true');
    assert.equal(v.$('#move')!.hidden, true);
    assert.equal((v.$('#attributes') as HTMLInputElement).disabled, true);
    assert.deepEqual(v.boxes(), []);
    assert.equal(v.$$('#diagram g.disc').length, 7);
    assert.equal(v.$('#hubs')!.hidden, false);
    assert.equal(v.$('#hub-list .hub .name')!.textContent, 'Order');
    assert.equal(v.page.document.body.getAttribute('data-layout'), 'graph');
    v.$('#as-diagram')!.click();
    await v.view.redraw();
    assert.equal(v.$$('#diagram g.disc').length, 0);
    assert.equal(v.$('#hubs')!.hidden, true);
    assert.equal(v.boxes().length, 7);
    v.stop();
  });

  test('while a layout runs the drawing shown stays as it is; an overtaken layout draws nothing of its own, a failed one says so', async () => {
    const layouts = heldLayouts();
    const v = await openView(layouts.make);
    deliver(v.page, model());
    const first = await layouts.nth(1);
    assert.equal(v.$$('#diagram g.box').length, 0);
    first.answer();
    await v.loop.idle();
    const drawn = v.$$('#diagram g.box');
    assert.equal(drawn.length, 7);
    assert.ok(drawn.every((box) => /^translate\(/.test(box.getAttribute('transform')!)));
    const heights = () => v.$$('#diagram g.box rect.body').map((body) => body.getAttribute('height'));
    const shown = heights();

    // Without attributes the boxes that have some change; a newer run with them again overtakes it.
    v.view.state.choices.attributes = false;
    const overtaken = v.view.redraw();
    const second = await layouts.nth(2);
    assert.deepEqual(v.$$('#diagram g.box'), drawn);
    v.view.state.choices.attributes = true;
    const newer = v.view.redraw();
    const third = await layouts.nth(3);
    assert.equal(second.worker.terminated, true);
    second.answer();
    third.answer();
    await Promise.all([overtaken, newer]);
    assert.deepEqual(v.$$('#diagram g.box'), drawn, 'the boxes kept, none of the overtaken run');
    assert.deepEqual(heights(), shown);

    v.view.state.choices.attributes = false;
    const failing = v.view.redraw();
    (await layouts.nth(4)).fail();
    await failing;
    assert.equal(v.$('#status')!.textContent, 'The diagram could not be laid out: Maximum call stack size exceeded');
    assert.ok(v.$('#status')!.classList.contains('error'));
    assert.deepEqual(v.$$('#diagram g.box'), drawn, 'the last drawing stays');
    assert.deepEqual(heights(), shown);
    v.stop();
  });
});
