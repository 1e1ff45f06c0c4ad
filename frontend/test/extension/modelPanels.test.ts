// The model panels' host side: picking a flow or page, the fallback to the last target shown,
// the layout chain, the usage read, the document-kind rule, the security selection and the
// stored values.
import { strict as assert } from 'node:assert';
import { afterEach, beforeEach, describe, test } from 'node:test';
import * as vscode from 'vscode';
import { openAppSecurity } from '../../src/extension/modelPanels/appSecurityPanel';
import { NOT_A_DOCUMENT, openDocument } from '../../src/extension/modelPanels/documentPanel';
import { openDomainModel } from '../../src/extension/modelPanels/domainModelPanel';
import { openFlow } from '../../src/extension/modelPanels/flowPanel';
import { layoutChain } from '../../src/extension/modelPanels/layoutChain';
import { openPage } from '../../src/extension/modelPanels/pagePanel';
import { kindIcon, pickItems } from '../../src/extension/modelPanels/pickDocument';
import { openSecurity } from '../../src/extension/modelPanels/securityPanel';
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
  json,
  notificationTexts,
  PROJECT,
  viewOf,
  type Harness,
} from './panelHarness';

let h: Harness;

beforeEach(() => {
  h = installPanelHarness();
});
afterEach(() => {
  closeAllPanels();
  removeFakeHost();
});

const NO_OVERLAYS = { 'plan list': { plans: [] }, 'annotation list': { annotations: [] } };
const runsOf = (start: string) => h.rt.runs.filter((run) => argsOf(run).join(' ').startsWith(start));

describe('picking a flow or a page', () => {
  const list = [
    { origin: 'system', name: 'ShowHome', module: 'System', kind: 'microflow', qualifiedName: 'System.ShowHome' },
    { origin: 'own', name: 'ACT_Submit', module: 'Sales', folder: 'Orders', kind: 'microflow', qualifiedName: 'Sales.ACT_Submit' },
    { origin: 'own', name: 'NF_Check', module: 'Sales', excluded: true, kind: 'nanoflow', qualifiedName: 'Sales.NF_Check' },
    { origin: 'own', name: 'Old', module: 'Sales', folder: 'Legacy', excluded: true, kind: 'microflow', qualifiedName: 'Sales.Old' },
  ];

  test('groups by origin under their separators, leaving out empty groups, with descriptions and kind icons', () => {
    const items = pickItems(list, kindIcon);
    assert.deepEqual(
      items.map((item) => [item.label, item.kind ?? 0, item.description ?? '', (item.iconPath as vscode.ThemeIcon | undefined)?.id ?? '']),
      [
        ['Own modules', vscode.QuickPickItemKind.Separator, '', ''],
        ['ACT_Submit', 0, 'Sales · Orders', 'server-process'],
        ['NF_Check', 0, 'Sales · excluded', 'zap'],
        ['Old', 0, 'Sales · Legacy · excluded', 'server-process'],
        ['Mendix', vscode.QuickPickItemKind.Separator, '', ''],
        ['ShowHome', 0, 'System', 'server-process'],
      ],
    );
    assert.equal(items[1].item, list[1]);
  });

  test('the pick shows at once, matches descriptions, and opens the chosen flow', async () => {
    const answer = held();
    answerBy(h.rt, { 'mf --list': () => answer.outcome, 'mf Sales.ACT_Submit': { flows: [{ name: 'ACT_Submit' }] }, ...NO_OVERLAYS });
    const opening = openFlow(h.context, PROJECT);
    await flush();
    const input = h.page.document.querySelector<HTMLInputElement>('.quick-input-widget input')!;
    assert.equal(input.placeholder, 'Which microflow or nanoflow?');
    answer.finish(json({ flows: list }));
    await flush();
    input.value = 'Orders';
    input.dispatchEvent(new h.page.window.Event('input', { bubbles: true }));
    await flush();
    assert.deepEqual(texts(h.page.document.querySelectorAll('.quick-input-row .label')).map((label) => label.trim()), ['ACT_Submit']);
    key(input, 'Enter');
    const panel = await opening;
    assert.equal(panel!.panel.title, 'ACT_Submit');
    assert.equal(panel!.flow.current, 'Sales.ACT_Submit');
  });

  test('a failed list shows its error with the link button, and the pick closes empty', async () => {
    answerBy(h.rt, { 'page --list': { code: 1, stderr: 'error: korvane was not found on the PATH' } });
    const panel = await openPage(h.context, PROJECT);
    assert.equal(panel, undefined);
    assert.equal(h.page.document.querySelector('.quick-input-widget'), null);
    const [notification] = h.page.document.querySelectorAll('.notification.error');
    assert.match(notification.querySelector('.notification-message')!.textContent!, /^korvane was not found\./);
    assert.deepEqual(texts(notification.querySelectorAll('button')).filter((label) => label === 'How to install korvane'), ['How to install korvane']);
  });
});

describe('a panel that shows one document at a time', () => {
  test('a flow that cannot be read is shown as the error, and Refresh reads the last one shown again', async () => {
    answerBy(h.rt, { 'mf Sales.A': { flows: [{ name: 'A' }] }, 'mf Sales.Gone': failure('there is no microflow Sales.Gone'), ...NO_OVERLAYS });
    const panel = (await openFlow(h.context, PROJECT, 'Sales.A'))!;
    const view = viewOf(panel);
    await view.send({ type: 'ready' });
    assert.equal(panel.panel.title, 'A · OrderDesk');
    assert.deepEqual(view.of('flow')[0], { type: 'flow', flow: { name: 'A' }, mode: 'logic', layout: 'auto', width: null });

    await view.send({ type: 'open', name: 'Sales.Gone' });
    assert.deepEqual(view.of('error'), [{ type: 'error', message: 'there is no microflow Sales.Gone' }]);
    assert.equal(panel.panel.title, 'A · OrderDesk', 'the title keeps its last value');
    await view.send({ type: 'refresh' });
    assert.deepEqual(runsOf('mf').map((run) => argsOf(run)[1]), ['Sales.A', 'Sales.Gone', 'Sales.A']);
  });

  test('a first target that fails stays the target; the stored mode, layout setting and width go with the flow', async () => {
    await h.context.globalState.update('flowMode', 'details');
    await h.context.globalState.update('detailsWidth', 420);
    await vscode.workspace.getConfiguration('qap').update('flowLayout', 'studio-pro');
    let exists = false;
    answerBy(h.rt, { 'mf Sales.New': () => (exists ? json({ flows: [{ name: 'New' }] }) : failure('not yet')), ...NO_OVERLAYS });
    const panel = (await openFlow(h.context, PROJECT, 'Sales.New'))!;
    const view = viewOf(panel);
    await view.send({ type: 'ready' });
    exists = true;
    await view.send({ type: 'refresh' });
    assert.deepEqual(view.of('flow')[0], { type: 'flow', flow: { name: 'New' }, mode: 'details', layout: 'studio-pro', width: 420 });
    await view.send({ type: 'mode', mode: 'logic' });
    await view.send({ type: 'mode', mode: '<script>' });
    assert.equal(h.context.globalState.get('flowMode'), 'logic');
    await view.send({ type: 'width', width: null });
    assert.equal(h.context.globalState.get('detailsWidth'), undefined);
  });

  test('the page and document panels fall back the same way', async () => {
    answerBy(h.rt, {
      'page Sales.Home': { pages: [{ name: 'Home' }] },
      'page Sales.Gone': failure('there is no page Sales.Gone'),
      'doc Sales.Max': { document: { name: 'Max' } },
      'doc Sales.Min': failure('there is no constant Sales.Min'),
      ...NO_OVERLAYS,
    });
    const page = (await openPage(h.context, PROJECT, 'Sales.Home'))!;
    const pageView = viewOf(page);
    await pageView.send({ type: 'ready' });
    await pageView.send({ type: 'open', ref: { name: 'Sales.Gone', kind: 'page' } });
    await pageView.send({ type: 'refresh' });
    assert.deepEqual(runsOf('page').map((run) => argsOf(run).slice(1)), [['Sales.Home', '--type', 'page'], ['Sales.Gone', '--type', 'page'], ['Sales.Home', '--type', 'page']]);
    assert.equal(page.panel.title, 'Home · OrderDesk');

    const document = openDocument(h.context, PROJECT, 'Sales.Max', 'constant')!;
    const documentView = viewOf(document);
    await documentView.send({ type: 'ready' });
    await documentView.send({ type: 'open', ref: { name: 'Sales.Min', type: 'constant' } });
    await documentView.send({ type: 'refresh' });
    assert.deepEqual(runsOf('doc').map((run) => argsOf(run)[1]), ['Sales.Max', 'Sales.Min', 'Sales.Max']);
    assert.deepEqual(documentView.of('document'), [{ type: 'document', document: { name: 'Max' } }, { type: 'document', document: { name: 'Max' } }]);
  });

  test('a document kind that the document view does not show gets the pointer to the App Explorer, and no panel', () => {
    for (const [name, type] of [['Sales.WF', 'workflow'], ['Sales.Max', undefined], [undefined, 'constant']]) {
      assert.equal(openDocument(h.context, PROJECT, name, type), undefined);
    }
    assert.deepEqual(notificationTexts(h.page, 'info'), [NOT_A_DOCUMENT, NOT_A_DOCUMENT, NOT_A_DOCUMENT]);
    assert.equal(h.page.document.querySelectorAll('iframe.webview').length, 0);
    assert.ok(openDocument(h.context, PROJECT, 'Sales.Q', 'queue'));
  });
});

describe('the layout chain', () => {
  const layouts: Record<string, unknown> = {
    'Sales.A': { qualifiedName: 'Sales.A', layout: 'Sales.B' },
    'Sales.B': { qualifiedName: 'Sales.B', layout: 'Sales.A' },
    'Sales.C': { qualifiedName: 'Sales.C', layout: 'Sales.Broken' },
  };
  const reads: string[] = [];
  const read = async (name: string) => {
    reads.push(name);
    return layouts[name] ?? { type: 'error', message: `there is no layout ${name}` };
  };

  test('A → B → A holds A and B and stops; a failing layout keeps those read', async () => {
    reads.length = 0;
    assert.deepEqual(await layoutChain({ layout: 'Sales.A' }, read), { layouts: [layouts['Sales.A'], layouts['Sales.B']], error: null });
    assert.deepEqual(reads, ['Sales.A', 'Sales.B']);
    assert.deepEqual(await layoutChain({ layout: 'Sales.C' }, read), {
      layouts: [layouts['Sales.C']],
      error: 'Could not read layout Sales.Broken: there is no layout Sales.Broken',
    });
    assert.deepEqual(await layoutChain({ name: 'Home' }, read), { layouts: [], error: null });
  });

  test('the page panel reads the chain only while its switch is on, and reads again when it is switched on', async () => {
    answerBy(h.rt, {
      'page Sales.Home': { pages: [{ name: 'Home', layout: 'Sales.A' }] },
      'page Sales.A': { pages: [layouts['Sales.A']] },
      'page Sales.B': { pages: [layouts['Sales.B']] },
      ...NO_OVERLAYS,
    });
    const panel = (await openPage(h.context, PROJECT, 'Sales.Home'))!;
    const view = viewOf(panel);
    await view.send({ type: 'ready' });
    assert.deepEqual(view.of('page')[0], { type: 'page', page: { name: 'Home', layout: 'Sales.A' }, layouts: null, showLayout: false, layoutError: null, width: null });
    await view.send({ type: 'showLayout', on: true });
    assert.deepEqual(view.of('page')[1].layouts, [layouts['Sales.A'], layouts['Sales.B']]);
    assert.equal(h.context.globalState.get('showLayout'), true);
    assert.deepEqual(runsOf('page').map((run) => argsOf(run).slice(1)), [
      ['Sales.Home', '--type', 'page'],
      ['Sales.Home', '--type', 'page'],
      ['Sales.A', '--type', 'layout'],
      ['Sales.B', '--type', 'layout'],
    ]);
    await view.send({ type: 'showLayout', on: false });
    assert.equal(view.of('page').length, 2, 'switching off does not read');
  });
});

describe('the domain model panel', () => {
  test('the usage follows the model; an overtaken usage read and one of a closed panel are not posted', async () => {
    const usageRuns: ReturnType<typeof held>[] = [];
    answerBy(h.rt, {
      dm: { entities: ['Sales.Order'] },
      usage: () => {
        const run = held();
        usageRuns.push(run);
        return run.outcome;
      },
      ...NO_OVERLAYS,
    });
    await h.context.workspaceState.update(`choices:${PROJECT.fsPath}`, { modules: ['Sales'] });
    const panel = openDomainModel(h.context, PROJECT);
    const view = viewOf(panel);
    await view.send({ type: 'ready' });
    assert.deepEqual(view.of('model'), [{ type: 'model', model: { schemaVersion: 1, entities: ['Sales.Order'] }, choices: { modules: ['Sales'] }, width: null }]);
    assert.deepEqual(view.of('usage'), [{ type: 'usage', usage: null, problem: null }]);
    await view.send({ type: 'refresh' });
    assert.equal(usageRuns.length, 2);
    usageRuns[0].finish(json({ usage: 'first' }));
    await flush();
    assert.equal(view.of('usage').length, 2, 'only the two "reading" posts');
    usageRuns[1].finish(failure('usage is not available'));
    await flush();
    assert.deepEqual(view.of('usage').at(-1), { type: 'usage', usage: null, problem: 'usage is not available' });

    await view.send({ type: 'refresh' });
    panel.panel.dispose();
    usageRuns[2].finish(json({ usage: 'late' }));
    await flush();
    assert.equal(view.of('usage').length, 4, 'the last is the "reading" post of the third read');
  });

  test('an element opened before the first model arrives is gone to right after it; later ones at once', async () => {
    answerBy(h.rt, { dm: { entities: [] }, usage: { usage: {} }, ...NO_OVERLAYS });
    const panel = openDomainModel(h.context, PROJECT, 'Sales.Order');
    const view = viewOf(panel);
    assert.equal(openDomainModel(h.context, PROJECT, 'Sales.Line'), panel);
    await view.send({ type: 'ready' });
    const types = view.types().filter((type) => type !== 'usage');
    assert.deepEqual(types.slice(0, 3), ['loading', 'model', 'goTo']);
    assert.deepEqual(view.of('goTo'), [{ type: 'goTo', id: 'Sales.Line' }]);
    openDomainModel(h.context, PROJECT, 'Sales.Customer');
    assert.deepEqual(view.of('goTo').at(-1), { type: 'goTo', id: 'Sales.Customer' });

    await view.send({ type: 'choices', choices: { modules: [] } });
    await view.send({ type: 'choices', choices: 'not an object' });
    assert.deepEqual(h.context.workspaceState.get(`choices:${PROJECT.fsPath}`), { modules: [] });
  });
});

describe('the security panels', () => {
  test('a fresh panel selects its module and role with its first read only; an open one gets "select"', async () => {
    answerBy(h.rt, { security: { modules: [] } });
    const panel = openSecurity(h.context, PROJECT, 'Sales', 'Sales.User');
    const view = viewOf(panel);
    assert.equal(panel.panel.title, 'Security · OrderDesk');
    await view.send({ type: 'ready' });
    await view.send({ type: 'refresh' });
    assert.deepEqual(view.of('security'), [
      { type: 'security', security: { schemaVersion: 1, modules: [] }, module: 'Sales', editing: false, role: 'Sales.User' },
      { type: 'security', security: { schemaVersion: 1, modules: [] }, module: null, editing: false },
    ]);
    assert.equal(openSecurity(h.context, PROJECT, 'Customers'), panel);
    openSecurity(h.context, PROJECT);
    assert.deepEqual(view.of('select'), [{ type: 'select', module: 'Customers' }]);
  });

  test('change requests outside edit mode write and read nothing; other messages route as the views expect', async () => {
    answerBy(h.rt, { security: { modules: [] }, 'app-security': { userRoles: [] } });
    const opened: unknown[][] = [];
    const registration = vscode.commands.registerCommand('qap.openAppSecurity', (...args: unknown[]) => void opened.push(args));
    const security = openSecurity(h.context, PROJECT);
    const view = viewOf(security);
    for (const type of ['grant', 'entityAccess']) await view.send({ type, name: 'Sales.Home', role: 'Sales.User', on: true });
    assert.equal(h.rt.runs.length, 0);
    assert.deepEqual(view.of('changeFailed'), [{ type: 'changeFailed', name: 'Sales.Home', role: 'Sales.User', message: 'Turn on edit mode first.' }]);
    await view.send({ type: 'appSecurity' });
    assert.deepEqual(opened, [[PROJECT]]);
    registration.dispose();

    const app = openAppSecurity(h.context, PROJECT);
    const appView = viewOf(app);
    assert.equal(app.panel.title, 'App security');
    for (const type of ['set', 'roleGrant', 'addDemoUser', 'demoUserRoles', 'demoUserPassword', 'dropDemoUser']) await appView.send({ type });
    assert.equal(h.rt.runs.length, 0);
    await appView.send({ type: 'mode', mode: 'lanes' });
    await appView.send({ type: 'ready' });
    assert.deepEqual(appView.of('appSecurity'), [{ type: 'appSecurity', app: { schemaVersion: 1, userRoles: [] }, mode: 'lanes', editing: false }]);
    await appView.send({ type: 'openModule', module: 'Sales', role: 'Sales.User' });
    assert.deepEqual(view.of('select'), [{ type: 'select', module: 'Sales', role: 'Sales.User' }]);
  });
});
