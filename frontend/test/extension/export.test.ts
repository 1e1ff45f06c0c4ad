// "Export Diagram…" and "Copy Diagram as Image" on the workbench's real panels: the request to the
// view and its answer, the host's save chooser and clipboard, the messages of every outcome, the
// palette's key, and the SVG file that a view's drawing becomes, whatever the view sent.
import { strict as assert } from 'node:assert';
import { afterEach, beforeEach, describe, test } from 'node:test';
import * as vscode from 'vscode';
import { DIAGRAM_ACTIVE } from '../../src/extension/export/diagramPanels';
import { flatten, unflatten } from '../../src/common/drawing';
import { DrawingRequests, MAX_ENTRIES, NO_ANSWER, PANEL_CLOSED, TOO_LARGE } from '../../src/extension/export/drawingRequests';
import { PART_ENTRIES } from '../../src/views/shared/diagramExport';
import { COPIED, COPY_FAILED, EXPORT_FAILED, PREPARING, exportFileName, registerExportCommands } from '../../src/extension/export/exportCommands';
import { NOT_A_DRAWING, asDrawing, svgDocument } from '../../src/extension/export/svgDocument';
import { openDomainModel } from '../../src/extension/modelPanels/domainModelPanel';
import { openPage } from '../../src/extension/modelPanels/pagePanel';
import { contextKeys } from '../../src/workbench/services/contextKeys';
import { removeFakeHost } from '../fakeHost';
import { answerBy, closeAllPanels, flush, installPanelHarness, notificationTexts, PROJECT, viewOf, type Harness } from './panelHarness';

let h: Harness;
let registrations: vscode.Disposable[] = [];

beforeEach(() => {
  h = installPanelHarness();
  answerBy(h.rt, { dm: { entities: [] }, usage: { usage: {} }, 'plan list': { plans: [] }, 'annotation list': { annotations: [] } });
  const context = { subscriptions: [] } as unknown as vscode.ExtensionContext;
  registerExportCommands(context);
  registrations = context.subscriptions as vscode.Disposable[];
});
afterEach(() => {
  closeAllPanels();
  for (const registration of registrations.splice(0)) registration.dispose();
  removeFakeHost();
});

const DRAWING = {
  width: 120,
  height: 60,
  background: 'rgb(31, 31, 31)',
  pixelRatio: 1.5,
  nodes: [{ tag: 'g', attrs: { fill: 'rgb(1, 2, 3)' }, children: [{ tag: 'text', attrs: { x: '4', y: '12' }, children: ['Sales.<b>Order</b>'] }] }],
};

const chunks = <T>(items: readonly T[], size: number) => Array.from({ length: Math.ceil(items.length / size) }, (_, i) => items.slice(i * size, (i + 1) * size));

/**
 * The work a view's answer starts, to its end: the writer yields a task between slices that ran
 * long, which on a busy machine even these small drawings do, so timers get their turns too.
 */
async function settle(): Promise<void> {
  for (let i = 0; i < 4; i++) {
    await flush();
    await new Promise((resolve) => setTimeout(resolve, 0));
  }
}

const statusText = () => h.page.document.querySelector('#statusbar')?.textContent ?? '';

/**
 * Starts the command, answers the view's request for the drawing as `answer` says, and settles;
 * gives the command's run, which may still wait for the host.
 */
async function run(command: string, view: ReturnType<typeof viewOf>, answer: Record<string, unknown> | null = { drawing: DRAWING }): Promise<{ done: Promise<unknown> }> {
  const done = vscode.commands.executeCommand(command);
  await flush();
  const [request] = view.of('exportDiagram').slice(-1);
  if (answer) await view.send({ type: 'diagram', request: request.request, ...answer });
  await settle();
  return { done };
}

async function domainModel() {
  const panel = (await openDomainModel(h.context, PROJECT))!;
  return { panel, view: viewOf(panel) };
}

describe('Export Diagram…', () => {
  test('the drawing becomes an SVG the host saves where the user chooses, named after the tab, PNG at twice the screen', async () => {
    const { view } = await domainModel();
    // While the view gathers its drawing, the window says so; the chooser is the user's turn.
    const running = await run('qap.exportDiagram', view, null);
    assert.ok(statusText().includes(PREPARING), statusText());
    await view.send({ type: 'diagram', request: view.of('exportDiagram')[0].request, drawing: DRAWING });
    await settle();
    assert.equal(statusText().includes(PREPARING), false);
    const [save] = h.host.of('saveFile');
    assert.equal(save.args.name, 'OrderDesk.svg');
    assert.equal(save.args.scale, 3);
    const svg = String(save.args.svg);
    assert.match(svg, /^<\?xml version="1.0" encoding="UTF-8"\?>\n<svg xmlns="http:\/\/www.w3.org\/2000\/svg" width="120" height="60" viewBox="0 0 120 60">/);
    assert.ok(svg.includes('<title>OrderDesk</title>'));
    assert.ok(svg.includes('<rect width="120" height="60" fill="rgb(31, 31, 31)"/>'));
    assert.ok(svg.includes('<text x="4" y="12">Sales.&lt;b&gt;Order&lt;/b&gt;</text>'), svg);
    h.host.reply(save, true, '/home/user/Pictures/Order Desk.png');
    await running.done;
    assert.ok(statusText().includes('Exported the diagram to /home/user/Pictures/Order Desk.png'));

    // The format chosen last is suggested next; a cancel answers null and says nothing.
    const again = await run('qap.exportDiagram', view);
    assert.equal(h.host.of('saveFile')[1].args.name, 'OrderDesk.png');
    h.host.reply(h.host.of('saveFile')[1], true, null);
    await again.done;
    assert.deepEqual(notificationTexts(h.page, 'error'), []);
  });

  test('every failure is a sentence: the view has no drawing, sends no drawing, the host refuses', async () => {
    const { view } = await domainModel();
    await (await run('qap.exportDiagram', view, { problem: 'There is no diagram to export yet.' })).done;
    await (await run('qap.exportDiagram', view, { drawing: { width: -1, nodes: [] } })).done;
    const refused = await run('qap.exportDiagram', view);
    h.host.reply(h.host.of('saveFile')[0], false, 'Cannot write /x/a.svg: Permission denied (os error 13)');
    await refused.done;
    assert.deepEqual(notificationTexts(h.page, 'error'), [
      `${EXPORT_FAILED}There is no diagram to export yet.`,
      EXPORT_FAILED + NOT_A_DRAWING,
      `${EXPORT_FAILED}Cannot write /x/a.svg: Permission denied (os error 13)`,
    ]);
    assert.equal(h.host.of('saveFile').length, 1);
  });

  test('only an answer to its own request counts, once; a second press while one runs does nothing', async () => {
    const { view } = await domainModel();
    await view.send({ type: 'diagram', request: 1, drawing: DRAWING });
    assert.equal(h.host.of('saveFile').length, 0, 'a view cannot start an export');
    const running = { done: vscode.commands.executeCommand('qap.exportDiagram') };
    await flush();
    void vscode.commands.executeCommand('qap.exportDiagram');
    await flush();
    const requests = view.of('exportDiagram');
    assert.equal(requests.length, 1);
    await view.send({ type: 'diagram', request: Number(requests[0].request) + 1, drawing: DRAWING });
    assert.equal(h.host.of('saveFile').length, 0);
    await view.send({ type: 'diagram', request: requests[0].request, drawing: DRAWING });
    await view.send({ type: 'diagram', request: requests[0].request, drawing: DRAWING });
    await settle();
    assert.equal(h.host.of('saveFile').length, 1);
    h.host.reply(h.host.of('saveFile')[0], true, null);
    await running.done;
  });

  test('a view that never answers, or goes away, ends the request with a sentence', async () => {
    const posted: unknown[] = [];
    const requests = new DrawingRequests((message) => posted.push(message), 5);
    assert.equal(await requests.request(), NO_ANSWER);
    const waiting = requests.request();
    requests.close();
    assert.equal(await waiting, PANEL_CLOSED);
    assert.deepEqual(posted, [{ type: 'exportDiagram', request: 1 }, { type: 'exportDiagram', request: 2 }]);
  });

  test('a drawing crosses in parts; parts of another request count for nothing; too many elements end the request', async () => {
    // A view's answer of many parts, and the entries of one element arriving as they left.
    const node = (i: number) => ({ tag: 'g', attrs: { transform: `translate(${i} 0)` }, children: [{ tag: 'text', attrs: {}, children: [`Entity${i}`] }] });
    const drawing = { ...DRAWING, nodes: [{ tag: 'g', attrs: {}, children: Array.from({ length: 2 * PART_ENTRIES }, (_, i) => node(i)) }] };
    const requests: DrawingRequests = new DrawingRequests((message) => {
      const deliver = (answer: unknown) => {
        const reply = answer as Record<string, unknown>;
        if (reply.type === 'diagramPart') requests.part(reply);
        else requests.answer(reply);
        // Another request's part, as a stale or hostile view might send it.
        requests.part({ type: 'diagramPart', request: 99, entries: [[0, 'circle', {}]] });
      };
      const request = (message as { request: number }).request;
      for (const entries of chunks(flatten(drawing.nodes), PART_ENTRIES)) deliver({ type: 'diagramPart', request, entries });
      deliver({ type: 'diagram', request, drawing: { ...drawing, nodes: [] } });
    });
    assert.deepEqual(await requests.request(), drawing);

    const flood = new DrawingRequests((message) => {
      const request = (message as { request: number }).request;
      const entries = Array.from({ length: MAX_ENTRIES / 4 + 1 }, () => [0, 'g', {}]);
      for (let i = 0; i < 4; i++) flood.part({ request, entries });
    });
    assert.equal(await flood.request(), TOO_LARGE);
  });

  test('entries that are no entries, or lie deeper than below the one before, are left out', () => {
    const entries = [[0, 'g', {}], 'text', [1, 'text', {}], [2, 'Order'], [4, 'rect', {}], [-1, 'g', {}], [1.5, 'g', {}], [1, 7], null, [0, 'path', null]];
    assert.deepEqual(unflatten(entries), [
      { tag: 'g', attrs: {}, children: [{ tag: 'text', attrs: {}, children: ['Order'] }] },
      { tag: 'path', attrs: {}, children: [] },
    ]);
  });

  test('suggested names are file names on every system', () => {
    const cases: [string, 'svg' | 'png', string][] = [
      ['ACT_Order_Save · Order Desk', 'svg', 'ACT_Order_Save · Order Desk.svg'],
      ['a/b\\c:d*e?f"g<h>i|j', 'png', 'a-b-c-d-e-f-g-h-i-j.png'],
      ['..hidden', 'svg', 'hidden.svg'],
      ['  \u0000 ', 'svg', '-.svg'],
      ['', 'svg', 'Diagram.svg'],
    ];
    for (const [title, extension, name] of cases) assert.equal(exportFileName(title, extension), name, title);
  });
});

describe('Copy Diagram as Image', () => {
  test('the host draws the SVG onto the clipboard; a refusal is a sentence', async () => {
    const { view } = await domainModel();
    const copying = await run('qap.copyDiagramImage', view);
    const [copy] = h.host.of('clipboard');
    assert.equal(copy.args.scale, 3);
    assert.match(String(copy.args.svg), /^<\?xml/);
    h.host.reply(copy, true, null);
    await copying.done;
    assert.ok(statusText().includes(COPIED));
    const refused = await run('qap.copyDiagramImage', view);
    h.host.reply(h.host.of('clipboard')[1], false, 'The PNG would be 40000 × 20 pixels, more than 16384 on a side or 64 million in all; export it as SVG');
    await refused.done;
    assert.deepEqual(notificationTexts(h.page, 'error'), [
      `${COPY_FAILED}The PNG would be 40000 × 20 pixels, more than 16384 on a side or 64 million in all; export it as SVG`,
    ]);
  });
});

describe('the palette key', () => {
  test('qap.diagramActive holds while a diagram panel is the active editor', async () => {
    const { panel } = await domainModel();
    await flush();
    assert.equal(contextKeys.snapshot()[DIAGRAM_ACTIVE], true);
    const page = (await openPage(h.context, PROJECT, 'Sales.Order_NewEdit', 'page'))!;
    await flush();
    assert.equal(contextKeys.snapshot()[DIAGRAM_ACTIVE], true);
    page.panel.dispose();
    panel.panel.dispose();
    await flush();
    assert.equal(contextKeys.snapshot()[DIAGRAM_ACTIVE], false);
    // With none active, the commands ask nothing of anyone.
    await vscode.commands.executeCommand('qap.exportDiagram');
    assert.equal(h.host.of('saveFile').length, 0);
  });
});

describe('the SVG file of a drawing', () => {
  const write = (nodes: unknown[]) => svgDocument({ ...DRAWING, nodes } as never, 'T', () => Promise.resolve());

  test('only drawing elements and attributes, references inside the file, every text escaped', async () => {
    const svg = await write([
      { tag: 'script', attrs: {}, children: ['alert(1)'] },
      { tag: 'foreignObject', attrs: {}, children: [{ tag: 'rect', attrs: { width: '1' }, children: [] }] },
      { tag: 'image', attrs: { href: 'file:///etc/passwd' }, children: [] },
      {
        tag: 'g',
        attrs: { onload: 'alert(1)', style: 'fill:url(http://x)', class: 'box', href: '#a', 'xlink:href': 'http://x', fill: 'url(http://evil/x)', stroke: 'url(#arrow)', id: 'a"b' },
        children: [
          { tag: 'path', attrs: { d: 'M0,0L1,1', 'marker-end': 'url( #arrow )', 'marker-start': 'url(qap://qap.localhost/x#y)' }, children: [] },
          { tag: 'text', attrs: { x: '1"><script>' }, children: ['a & b < c', { tag: 'tspan', attrs: {}, children: ['\u0001]]>'] }] },
          'loose text outside any text',
          { tag: 'marker', attrs: { id: 'arrow', markerWidth: '10' }, children: [] },
          { tag: 'use', attrs: { href: '#icon', x: '2' }, children: [] },
          { tag: 'use', attrs: { href: 'http://x/#icon' }, children: [] },
        ],
      },
      { tag: 'rect', attrs: 'not attributes', children: 'not children' },
    ]);
    const document = new h.page.window.DOMParser().parseFromString(svg, 'image/svg+xml');
    assert.equal(document.querySelector('parsererror'), null, svg);
    const tags = [...document.querySelectorAll('*')].map((element) => element.tagName);
    assert.deepEqual(tags, ['svg', 'title', 'rect', 'g', 'path', 'text', 'tspan', 'marker', 'use', 'use', 'rect']);
    assert.deepEqual([...document.querySelectorAll('use')].map((use) => use.getAttribute('href')), ['#icon', null], 'a link only to a symbol of its own');
    const group = document.querySelector('g')!;
    assert.deepEqual(group.getAttributeNames(), ['stroke'], 'no handler, style, class, link, outside paint or odd id');
    assert.equal(group.getAttribute('stroke'), 'url(#arrow)');
    assert.deepEqual(document.querySelector('path')!.getAttributeNames(), ['d', 'marker-end']);
    assert.equal(document.querySelector('path')!.getAttribute('marker-end'), 'url(#arrow)');
    assert.equal(document.querySelector('text')!.textContent, 'a & b < c]]>');
    assert.equal(document.querySelector('text')!.getAttribute('x'), '1"><script>');
    assert.ok(!svg.includes('loose text'));
    assert.ok(!/qap:|http:\/\/x|evil|file:/.test(svg.replace('http://www.w3.org/2000/svg', '')), svg);
  });

  test('a drawing must have a size and nodes; the rest has defaults', () => {
    for (const value of [null, 'x', { width: 0, height: 1, nodes: [] }, { width: 1, height: 2e6, nodes: [] }, { width: 1, height: 1 }, { width: Number.NaN, height: 1, nodes: [] }]) {
      assert.equal(asDrawing(value), NOT_A_DRAWING, JSON.stringify(value));
    }
    assert.deepEqual(asDrawing({ width: 1, height: 2, nodes: [], background: 'url(x)', pixelRatio: 99 }), { width: 1, height: 2, nodes: [], background: 'none', pixelRatio: 1 });
  });
});
