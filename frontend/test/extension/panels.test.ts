// The view panel framework: the page template, the refresh loop, the opening rule, the overlays,
// annotations, "Show Plan" and the context-menu commands, on the workbench's real panels.
import { strict as assert } from 'node:assert';
import { afterEach, beforeEach, describe, mock, test } from 'node:test';
import * as vscode from 'vscode';
import { openDomainModel } from '../../src/extension/modelPanels/domainModelPanel';
import { openFlow } from '../../src/extension/modelPanels/flowPanel';
import { activePanel } from '../../src/extension/panels/activePanel';
import { storyItems } from '../../src/extension/panels/annotate';
import { OVERLAY_PROBLEM } from '../../src/extension/panels/basePanel';
import { element, escapeHtml } from '../../src/extension/panels/markup';
import { registerMenuCommands } from '../../src/extension/panels/menuCommands';
import { contentSecurityPolicy, viewPage } from '../../src/extension/panels/pageTemplate';
import { RefreshLoop } from '../../src/extension/panels/refreshLoop';
import { NO_PLAN } from '../../src/extension/panels/showPlan';
import { parseIconText } from '../../src/workbench/base/iconText';
import { pageNonce } from '../../src/workbench/base/webviewHtml';
import { key, texts } from '../dom';
import { removeFakeHost } from '../fakeHost';
import {
  answerBy,
  argsOf,
  closeAllPanels,
  failure,
  flush,
  held,
  installPanelHarness,
  notificationTexts,
  PROJECT,
  viewOf,
  type Harness,
} from './panelHarness';

let h: Harness;
const registrations: vscode.Disposable[] = [];

beforeEach(() => {
  h = installPanelHarness();
});
afterEach(() => {
  closeAllPanels();
  for (const registration of registrations.splice(0)) registration.dispose();
  mock.timers.reset();
  removeFakeHost();
});

const PLANS = [
  { story: 'S-2', title: 'Refunds', items: [{ refs: [{ kind: 'entity', name: 'Sales.Order' }] }] },
  { story: 'S-1', title: 'Old title', items: [{ refs: [{ kind: 'step', name: 'Sales.ACT_Submit', step: 'd1', hint: 'x' }] }] },
  { story: 'S-1', title: 'Submitting', items: [{ refs: [{ kind: 'ENTITY', name: 'sales.order' }, { kind: 'entity', name: 'sales.order' }] }] },
];

function answerModel(extra: Parameters<typeof answerBy>[1] = {}): void {
  answerBy(h.rt, {
    dm: { entities: [] },
    usage: { usage: {} },
    'plan list': { plans: PLANS },
    'annotation list': { annotations: [] },
    ...extra,
  });
}

const runsOf = (start: string) => h.rt.runs.filter((run) => argsOf(run).join(' ').startsWith(start));

/** A command that records its arguments, in place of a panel that is not under test. */
function recordCommand(id: string): unknown[][] {
  const calls: unknown[][] = [];
  registrations.push(vscode.commands.registerCommand(id, (...args: unknown[]) => void calls.push(args)));
  return calls;
}

describe('the page template', () => {
  const parameters = { csp: 'qap://qap.localhost', nonce: '0123456789abcdef0123456789abcdef', script: 'qap://qap.localhost/dist/flow-webview.js', style: 'qap://qap.localhost/dist/webview.css' };

  test('the frame lines in order, with the policy, the style sheet, the markup and the one script with the nonce', () => {
    const page = viewPage('Flow', element('div', { id: 'status', hidden: true }), parameters);
    assert.equal(
      page,
      [
        '<!DOCTYPE html>',
        '<html lang="en">',
        '<head>',
        '<meta charset="UTF-8">',
        `<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src qap://qap.localhost; img-src qap://qap.localhost; font-src qap://qap.localhost; worker-src blob:; script-src 'nonce-0123456789abcdef0123456789abcdef' qap://qap.localhost/dist/elk-worker.js;">`,
        '<link rel="stylesheet" href="qap://qap.localhost/dist/webview.css">',
        '<title>Flow</title>',
        '</head>',
        '<body>',
        '<div id="status" hidden></div>',
        '<script nonce="0123456789abcdef0123456789abcdef" src="qap://qap.localhost/dist/flow-webview.js"></script>',
        '</body>',
        '</html>',
      ].join('\n'),
    );
    assert.equal(contentSecurityPolicy('o', 'n'), "default-src 'none'; style-src o; img-src o; font-src o; worker-src blob:; script-src 'nonce-n' o/dist/elk-worker.js;");
  });

  test('no text can break the markup or pass for the nonce', () => {
    const hostile = '</title><script nonce="evil">alert(1)</script> & \'x\'';
    const page = viewPage(hostile, element('p', { title: hostile, 'data-x': '"><b>' }, hostile), parameters);
    assert.equal(pageNonce(page), parameters.nonce);
    assert.ok(!page.includes('<script nonce="evil">'));
    assert.equal(page.match(/<script/g)?.length, 1);
    assert.equal(escapeHtml(`<a href="x">&'`), `&lt;a href=&quot;x&quot;&gt;&amp;'`);
    const parsed = new h.page.window.DOMParser().parseFromString(page, 'text/html');
    assert.equal(parsed.title, hostile);
    assert.equal(parsed.querySelector('p')!.textContent, hostile);
    assert.equal(parsed.querySelector('p')!.getAttribute('data-x'), '"><b>');
    assert.throws(() => element('div onclick', {}), /not a name/);
  });

  test('each panel writes its page with a new nonce of 32 hexadecimal digits and the dist addresses', () => {
    answerModel();
    const first = openDomainModel(h.context, PROJECT);
    const second = openDomainModel(h.context, vscode.Uri.file('/work/other/Other.mpr'));
    const nonces = [first, second].map((panel) => pageNonce(panel.panel.webview.html));
    for (const nonce of nonces) assert.match(nonce, /^[0-9a-f]{32}$/);
    assert.notEqual(nonces[0], nonces[1]);
    const html = first.panel.webview.html;
    const origin = h.page.window.location.origin;
    assert.ok(html.includes(`<script nonce="${nonces[0]}" src="${origin}/dist/webview.js"></script>`));
    assert.ok(html.includes(`<link rel="stylesheet" href="${origin}/dist/webview.css">`));
    assert.ok(html.includes(`style-src ${origin}; img-src ${origin}; font-src ${origin}; worker-src blob:; script-src 'nonce-${nonces[0]}' ${origin}/dist/elk-worker.js;`));
    assert.equal(first.panel.title, 'OrderDesk');
  });
});

describe('the refresh loop', () => {
  function slowLoop() {
    const reads: ReturnType<typeof held>[] = [];
    const posted: unknown[] = [];
    const loop = new RefreshLoop({
      read: async () => {
        const run = held();
        reads.push(run);
        return run.outcome;
      },
      post: (message) => posted.push(message),
    });
    return { loop, reads, posted };
  }

  test('requests during a slow read give exactly one more read, and the overtaken result is never posted', async () => {
    const { loop, reads, posted } = slowLoop();
    const first = loop.refresh();
    const second = loop.refresh();
    void loop.refresh();
    assert.equal(loop.reading, true);
    assert.equal(reads.length, 1);
    reads[0].finish({ stdout: 'old' });
    await flush();
    assert.equal(reads.length, 2);
    void loop.refresh();
    reads[1].finish({ stdout: 'newer' });
    await flush();
    assert.equal(reads.length, 3);
    reads[2].finish({ stdout: 'newest' });
    await Promise.all([first, second]);
    assert.deepEqual(posted, [{ type: 'loading' }, { type: 'loading' }, { type: 'loading' }, { stdout: 'newest' }]);
    assert.equal(loop.reading, false);
  });

  test('a read that fails clears reading, is posted as an error record, and the next request reads again', async () => {
    const posted: unknown[] = [];
    let reads = 0;
    const loop = new RefreshLoop({
      read: async () => {
        reads++;
        if (reads === 1) throw new Error('The read broke.');
        return { type: 'model' };
      },
      post: (message) => posted.push(message),
    });
    await loop.refresh();
    assert.equal(loop.reading, false);
    await loop.refresh();
    assert.deepEqual(posted, [{ type: 'loading' }, { type: 'error', message: 'The read broke.' }, { type: 'loading' }, { type: 'model' }]);
  });

  test('a panel reads once on "ready", posts the model, then the overlays', async () => {
    answerModel();
    const panel = openDomainModel(h.context, PROJECT);
    const view = viewOf(panel);
    await flush();
    assert.equal(h.rt.runs.length, 0, 'nothing is read before the view is ready');
    await view.send({ type: 'ready' });
    assert.deepEqual(
      view.types().filter((type) => type !== 'usage'),
      ['loading', 'model', 'overlays'],
    );
    assert.equal(runsOf('dm').length, 1);
    assert.deepEqual(view.of('overlays')[0].overlays, { plans: PLANS, annotations: [], show: { plans: true, annotations: true } });
  });
});

describe('the opening rule', () => {
  test('a second opening reveals the panel and passes the target; a closed panel leaves its table', async () => {
    answerBy(h.rt, { 'mf Sales.A': { flows: [{ name: 'A' }] }, 'plan list': { plans: [] }, 'annotation list': { annotations: [] } });
    const panel = await openFlow(h.context, PROJECT, 'Sales.A');
    const view = viewOf(panel!);
    const other = openDomainModel(h.context, PROJECT);
    assert.equal(activePanel(), other);
    const again = await openFlow(h.context, PROJECT, 'Sales.B');
    assert.equal(again, panel);
    assert.equal(panel!.panel.active, true, 'revealed');
    assert.deepEqual(view.of('goTo'), [{ type: 'goTo', name: 'Sales.B' }]);
    assert.equal(h.page.document.querySelectorAll('iframe.webview').length, 2);
    assert.equal(panel!.panel.title, 'A');

    panel!.panel.dispose();
    assert.equal(activePanel(), other, 'the tab shown next');
    const fresh = await openFlow(h.context, PROJECT, 'Sales.B');
    assert.notEqual(fresh, panel);
    assert.equal(fresh!.panel.title, 'B');
    fresh!.panel.dispose();
    other.panel.dispose();
    assert.equal(activePanel(), undefined);
  });

  test('switching tabs makes the shown panel the active one', async () => {
    answerModel();
    const model = openDomainModel(h.context, PROJECT);
    const flow = await openFlow(h.context, PROJECT, 'Sales.A');
    assert.equal(activePanel(), flow);
    model.reveal();
    assert.equal(activePanel(), model);
  });
});

describe('overlays', () => {
  test('one warning per distinct failure; the views get empty overlays with the stored layers', async () => {
    const panel = openDomainModel(h.context, PROJECT);
    const view = viewOf(panel);
    let message = 'the plans folder is locked';
    answerBy(h.rt, { 'plan list': () => failure(message), 'annotation list': { annotations: [] } });
    await panel.sendOverlays();
    await panel.sendOverlays();
    assert.deepEqual(notificationTexts(h.page, 'warning'), [OVERLAY_PROBLEM + 'the plans folder is locked']);
    message = 'another failure';
    await panel.sendOverlays();
    assert.equal(notificationTexts(h.page, 'warning').length, 2);
    answerModel();
    await panel.sendOverlays();
    message = 'another failure';
    answerBy(h.rt, { 'plan list': () => failure(message), 'annotation list': { annotations: [] } });
    await panel.sendOverlays();
    assert.equal(notificationTexts(h.page, 'warning').length, 3, 'after a success the same failure shows again');
    assert.deepEqual(view.of('overlays').at(-1), { type: 'overlays', overlays: { plans: [], annotations: [], show: { plans: true, annotations: true } } });

    await view.send({ type: 'showOverlays', show: { plans: false, annotations: true } });
    assert.deepEqual(view.of('overlays').at(-1)!.overlays, { plans: [], annotations: [], show: { plans: false, annotations: true } });
    assert.deepEqual(h.context.globalState.get('showOverlays'), { plans: false, annotations: true });
  });

  test('.qap changes post the overlays 300 ms after the last, also with refreshOnSave off; saves then read nothing', async () => {
    answerModel();
    await vscode.workspace.getConfiguration('qap').update('refreshOnSave', false);
    mock.timers.enable({ apis: ['setTimeout'] });
    const panel = openDomainModel(h.context, PROJECT);
    const view = viewOf(panel);
    h.host.event('fs', { path: '/work/orders/.qap/annotations/notes.json', kind: 'change' });
    mock.timers.tick(299);
    h.host.event('fs', { path: '/work/orders/.qap/plans/S-1.md', kind: 'create' });
    mock.timers.tick(299);
    h.host.event('fs', { path: '/work/orders/mprcontents/app.json', kind: 'change' });
    mock.timers.tick(1000);
    await flush();
    assert.equal(view.of('overlays').length, 1);
    assert.equal(runsOf('dm').length, 0);
  });
});

describe('annotations and plans', () => {
  const ref = { kind: 'step', name: 'Sales.ACT_Submit', step: 'd1', hint: 'Has "lines"?' };
  const input = () => h.page.document.querySelector<HTMLInputElement>('.quick-input-widget input')!;
  const rows = () => texts(h.page.document.querySelectorAll('.quick-input-row .label'));
  const pick = async (label: string) => {
    await flush();
    const index = rows().indexOf(label);
    assert.ok(index >= 0, `${label} among ${rows().join(', ')}`);
    for (let i = 0; i < index; i++) key(input(), 'ArrowDown');
    key(input(), 'Enter');
    await flush();
  };

  test('"+ Annotation": the note, the story and the tag, the add query, the status bar and new overlays', async () => {
    answerModel({ 'annotation add': { annotation: { id: 'A7' }, file: '.qap/annotations/notes.json' } });
    const panel = openDomainModel(h.context, PROJECT);
    const view = viewOf(panel);
    await view.send({ type: 'ready' });
    const sent = view.send({ type: 'addAnnotation', ref, label: 'Has "lines"? in Sales.ACT_Submit' });
    await flush();
    assert.equal(h.page.document.querySelector('.quick-input-title .title')?.textContent, 'Annotation on Has "lines"? in Sales.ACT_Submit');
    input().value = '-starts with a dash ';
    input().dispatchEvent(new h.page.window.Event('input', { bubbles: true }));
    key(input(), 'Enter');
    await flush();
    assert.equal(input().placeholder, 'Which story is it about?');
    assert.deepEqual(rows(), ['S-1', 'S-2', 'No story']);
    assert.deepEqual(texts(h.page.document.querySelectorAll('.quick-input-row .description')), ['Submitting', 'Refunds', 'unplanned']);
    await pick('S-1');
    assert.equal(input().placeholder, 'A tag, to find it again');
    assert.deepEqual(rows(), ['FIXME', 'QUESTION', 'REVIEW', 'No tag']);
    const overlaysBefore = view.of('overlays').length;
    await pick('REVIEW');
    await sent;
    const [add] = runsOf('annotation add');
    assert.deepEqual(argsOf(add), ['annotation', 'add', 'step:Sales.ACT_Submit#d1 "Has \\"lines\\"?"', ' -starts with a dash', '--story', 'S-1', '--tag', 'REVIEW', '-f', 'json']);
    assert.equal(h.page.document.querySelector('#statusbar')?.textContent?.includes('Added annotation A7 to .qap/annotations/notes.json'), true);
    assert.equal(view.of('overlays').length, overlaysBefore + 1);
  });

  test('a story whose id holds an icon mark is listed as that text, and picked as it is', () => {
    const [item] = storyItems([{ story: '$(zap) S-9', title: 'Odd' }]);
    assert.deepEqual(parseIconText(item.label), [{ text: '$(zap) S-9' }]);
    assert.equal(item.story, '$(zap) S-9');
  });

  test('an empty note is refused; a cancelled pick adds nothing; a failed add shows its message', async () => {
    answerModel({ 'annotation add': failure('the annotations file is read-only') });
    const panel = openDomainModel(h.context, PROJECT);
    const view = viewOf(panel);
    await view.send({ type: 'ready' });

    const cancelled = panel.annotate({ kind: 'entity', name: 'Sales.Order' }, 'Sales.Order');
    await flush();
    assert.equal(h.page.document.querySelector('.quick-input-message')?.textContent, 'Type a line of text');
    input().value = 'x';
    input().dispatchEvent(new h.page.window.Event('input', { bubbles: true }));
    key(input(), 'Enter');
    await flush();
    key(input(), 'Escape');
    await cancelled;
    assert.equal(runsOf('annotation add').length, 0);

    const failing = panel.annotate({ kind: 'entity', name: 'Sales.Order' }, 'Sales.Order');
    await flush();
    input().value = 'x';
    input().dispatchEvent(new h.page.window.Event('input', { bubbles: true }));
    key(input(), 'Enter');
    await pick('No story');
    await pick('No tag');
    await failing;
    assert.deepEqual(argsOf(runsOf('annotation add')[0]), ['annotation', 'add', 'entity:Sales.Order', 'x', '-f', 'json']);
    assert.deepEqual(notificationTexts(h.page, 'error'), ['Could not add the annotation: the annotations file is read-only']);
  });

  test('"Show Plan" with no plan, one plan and several plans naming the element', async () => {
    answerModel();
    const verify = recordCommand('qap.verifyPlan');
    const panel = openDomainModel(h.context, PROJECT);
    await viewOf(panel).send({ type: 'ready' });

    await panel.showPlan({ kind: 'page', name: 'Sales.Home' });
    assert.deepEqual(notificationTexts(h.page, 'info'), [NO_PLAN]);

    await panel.showPlan({ kind: 'step', name: 'Sales.ACT_Submit', step: 'D1' });
    assert.deepEqual(verify, [[PROJECT, 'S-1']], 'step ids match without regard to case');

    const several = panel.showPlan({ kind: 'entity', name: 'SALES.ORDER' });
    await flush();
    assert.equal(input().placeholder, 'Which plan?');
    assert.deepEqual(rows(), ['S-2', 'S-1']);
    await pick('S-1');
    await several;
    assert.deepEqual(verify[1], [PROJECT, 'S-1']);
  });
});

describe('the context-menu commands', () => {
  /** Runs the command; the host answers its clipboard requests. */
  const menu = async (action: string, context?: unknown) => {
    const running = vscode.commands.executeCommand(`qap.menu.${action}`, context);
    await flush();
    for (const request of h.host.of('clipboard')) h.host.reply(request, true, null);
    await running;
  };

  test('with no panel open they do nothing', async () => {
    registerMenuCommands(h.context);
    const opened = recordCommand('qap.openMicroflow');
    for (const action of ['details', 'openFlow', 'copyName', 'copyRef', 'annotate']) {
      await menu(action, { qapName: 'Sales.Order', qapKind: 'entity', qapRefName: 'Sales.Order' });
    }
    await menu('copyRef');
    assert.equal(activePanel(), undefined);
    assert.deepEqual(opened, []);
    assert.deepEqual(h.host.requests, []);
  });

  test('"Copy Reference" copies the step with its hint escaped; each action reaches the active panel', async () => {
    registerMenuCommands(h.context);
    answerModel();
    const panel = openDomainModel(h.context, PROJECT);
    const view = viewOf(panel);
    const calls = {
      flow: recordCommand('qap.openMicroflow'),
      model: recordCommand('qap.openDomainModel'),
      page: recordCommand('qap.openPage'),
      security: recordCommand('qap.openSecurity'),
    };

    await menu('copyRef', { qapKind: 'step', qapRefName: 'Sales.ACT', qapStep: '4', qapHint: 'Say "hi" \\ bye', qapName: 'Commit' });
    const [copied] = h.host.of('clipboard');
    assert.equal(copied.args.text, 'step:Sales.ACT#4 "Say \\"hi\\" \\\\ bye"');
    assert.ok(h.page.document.querySelector('#statusbar')!.textContent!.includes('Copied step:Sales.ACT#4 "Say \\"hi\\" \\\\ bye"'));
    await menu('copyName', { qapKind: 'entity', qapRefName: 'Sales.Order' });
    assert.equal(h.host.of('clipboard')[1].args.text, 'Sales.Order', 'without qapName the reference gives the name');

    await menu('details', { qapName: 'Sales.Order' });
    await menu('module', { qapName: 'Sales.Order', qapModule: 'Sales' });
    await menu('focus', {});
    await menu('openFlow', { qapName: 'Sales.ACT_Submit' });
    await menu('openCalled', { qapCalls: 'Sales.SUB_Total' });
    await menu('openCalled', {});
    await menu('openEntity', { qapEntity: 'Sales.Line' });
    await menu('openTarget', { qapOpensType: 'snippet', qapOpensName: 'Sales.Header' });
    await menu('openTarget', { qapOpensType: 'nanoflow', qapOpensName: 'Sales.NF' });
    await menu('openTarget', { qapOpensType: 'page' });
    await menu('openSecurity', { qapName: 'Customers.Customer' });
    await menu('openSecurity', { qapName: 'Sales', qapModule: 'Inventory' });
    assert.deepEqual(view.of('menu'), [
      { type: 'menu', action: 'details', name: 'Sales.Order' },
      { type: 'menu', action: 'module', name: 'Sales' },
      { type: 'menu', action: 'focus', name: '' },
    ]);
    assert.deepEqual(calls.flow, [
      [PROJECT, 'Sales.ACT_Submit'],
      [PROJECT, 'Sales.SUB_Total'],
      [PROJECT, 'Sales.NF'],
    ]);
    assert.deepEqual(calls.model, [[PROJECT, 'Sales.Line']]);
    assert.deepEqual(calls.page, [[PROJECT, 'Sales.Header', 'snippet']]);
    assert.deepEqual(calls.security, [[PROJECT, 'Customers'], [PROJECT, 'Inventory']]);

    // The reference rebuilt from the menu's parts matches the plan's by key: case and hint aside.
    const verify = recordCommand('qap.verifyPlan');
    await view.send({ type: 'ready' });
    await menu('showPlan', { qapKind: 'step', qapRefName: 'SALES.act_submit', qapStep: 'D1', qapHint: 'Now "else" \\ entirely', qapPlanned: true });
    assert.deepEqual(verify, [[PROJECT, 'S-1']]);
    await menu('showPlan', { qapKind: 'step', qapRefName: 'Sales.ACT_Submit' });
    assert.equal(verify.length, 1, 'a step without its id is no reference');

    const annotating = menu('annotate', { qapKind: 'step', qapRefName: 'Sales.ACT', qapStep: '4', qapName: 'Sales.ACT' });
    await flush();
    assert.equal(h.page.document.querySelector('.quick-input-title .title')?.textContent, 'Annotation on 4 in Sales.ACT');
    key(h.page.document.querySelector<HTMLInputElement>('.quick-input-widget input')!, 'Escape');
    await annotating;
  });
});
