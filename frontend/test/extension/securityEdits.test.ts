// The security panels' edits on the workbench's real panels and dialogs, with a fake qap: edit
// mode and its question, the queue, document and entity access with their questions and steps,
// app security changes followed by a read, and the demo-user dialogs with their password.
import { strict as assert } from 'node:assert';
import { afterEach, beforeEach, describe, test } from 'node:test';
import { openAppSecurity, type AppSecurityPanel } from '../../src/extension/modelPanels/appSecurityPanel';
import { openSecurity, type SecurityPanel } from '../../src/extension/modelPanels/securityPanel';
import { PASSWORD_CLASSES } from '../../src/extension/security/password';
import { key, texts } from '../dom';
import { removeFakeHost } from '../fakeHost';
import type { Run } from './fakeRuntime';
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
  type ViewSide,
} from './panelHarness';

let h: Harness;

beforeEach(() => {
  h = installPanelHarness();
});
afterEach(() => {
  closeAllPanels();
  removeFakeHost();
});

const lines = () => h.rt.runs.map((run) => argsOf(run).join(' '));
const dialogMessage = () => h.page.document.querySelector('.dialog .dialog-message')?.textContent;
const dialogDetail = () => h.page.document.querySelector('.dialog .dialog-detail')?.textContent;
async function answerDialog(label: string | undefined): Promise<void> {
  await flush();
  if (label === undefined) {
    key(h.page.document.querySelector('.dialog')!, 'Escape');
  } else {
    const button = [...h.page.document.querySelectorAll<HTMLButtonElement>('.dialog-buttons button')].find((b) => b.textContent === label);
    assert.ok(button, `a button "${label}" in the dialog`);
    button.click();
  }
  await flush();
}
const quickInput = () => h.page.document.querySelector<HTMLInputElement>('.quick-input-widget input.quick-input-box')!;
const quickTitle = () => h.page.document.querySelector('.quick-input-title .title')?.textContent;
const quickMessage = () => h.page.document.querySelector('.quick-input-message')?.textContent ?? '';
async function type(text: string): Promise<void> {
  await flush();
  quickInput().value = text;
  quickInput().dispatchEvent(new h.page.window.Event('input', { bubbles: true }));
  await flush();
}
async function enter(): Promise<void> {
  key(quickInput(), 'Enter');
  await flush();
}
/** The rows of a multiple-choice pick: their labels and whether each is ticked. */
const pickRows = () =>
  [...h.page.document.querySelectorAll('.quick-input-row')].map((row) => [
    row.querySelector('.label')?.textContent ?? '',
    row.querySelector<HTMLInputElement>('input[type=checkbox]')?.checked ?? false,
  ]);
function tick(label: string): void {
  const row = [...h.page.document.querySelectorAll<HTMLElement>('.quick-input-row')].find((each) => each.querySelector('.label')?.textContent === label);
  row!.querySelector<HTMLInputElement>('input[type=checkbox]')!.click();
}

async function moduleSecurity(): Promise<{ panel: SecurityPanel; view: ViewSide }> {
  const panel = openSecurity(h.context, PROJECT);
  const view = viewOf(panel);
  await view.send({ type: 'ready' });
  return { panel, view };
}

describe('edit mode', () => {
  test('going on asks first; only "Start editing" turns it on; off needs no question; reads carry it', async () => {
    answerBy(h.rt, { security: { modules: [] } });
    const { view } = await moduleSecurity();
    const asked = view.send({ type: 'edit', on: true });
    await flush();
    assert.equal(dialogMessage(), 'Edit access in OrderDesk.mpr?');
    assert.equal(
      dialogDetail(),
      'Each change you make is written straight to the project; there is no Save or Undo. Close the project in Studio Pro first, or it may overwrite these changes or report conflicts. Commit your work first, so you can see and undo what changed.',
    );
    await answerDialog(undefined);
    await asked;
    assert.deepEqual(view.of('editing'), [{ type: 'editing', on: false }]);

    const again = view.send({ type: 'edit', on: true });
    await answerDialog('Start editing');
    await again;
    await view.send({ type: 'refresh' });
    await view.send({ type: 'edit', on: false });
    assert.equal(h.page.document.querySelector('.dialog'), null);
    assert.deepEqual(view.of('editing'), [
      { type: 'editing', on: false },
      { type: 'editing', on: true },
      { type: 'editing', on: false },
    ]);
    assert.equal(view.of('security').at(-1)?.editing, true);
  });

  test('the app security panel asks about the security of the project', async () => {
    answerBy(h.rt, { 'app-security': { userRoles: [] } });
    const view = viewOf(openAppSecurity(h.context, PROJECT));
    const asked = view.send({ type: 'edit', on: true });
    await flush();
    assert.equal(dialogMessage(), 'Edit the security of OrderDesk.mpr?');
    assert.match(dialogDetail() ?? '', /^Each change is written straight to the project; there is no Save or Undo\./);
    await answerDialog('Start editing');
    await asked;
    assert.deepEqual(view.of('editing'), [{ type: 'editing', on: true }]);
  });
});

describe('document access', () => {
  test('changes are written one at a time in the order clicked; a failure reaches the view with its cell', async () => {
    const first = held();
    answerBy(h.rt, {
      security: { modules: [] },
      'security --grant Sales.Home': () => first.outcome,
      'security --revoke Sales.Home': failure('Sales.Home cannot be changed'),
    });
    const { panel, view } = await moduleSecurity();
    panel.editing = true;
    const runsBefore = h.rt.runs.length;
    const grant = view.send({ type: 'grant', name: 'Sales.Home', role: 'Sales.User', on: true });
    const revoke = view.send({ type: 'grant', name: 'Sales.Home', role: 'Sales.Admin', on: false });
    await flush();
    assert.deepEqual(lines().slice(runsBefore), ['security --grant Sales.Home Sales.User'], 'the second waits for the first');
    first.finish({ stdout: JSON.stringify({ schemaVersion: 1, document: { qualifiedName: 'Sales.Home', roles: ['Sales.User'] } }) });
    await Promise.all([grant, revoke]);
    await flush();
    assert.deepEqual(lines().slice(runsBefore), ['security --grant Sales.Home Sales.User', 'security --revoke Sales.Home Sales.Admin']);
    assert.deepEqual(view.of('changed'), [{ type: 'changed', document: { qualifiedName: 'Sales.Home', roles: ['Sales.User'] } }]);
    assert.deepEqual(view.of('changeFailed'), [
      { type: 'changeFailed', name: 'Sales.Home', role: 'Sales.Admin', message: 'Sales.Home cannot be changed' },
    ]);
  });
});

describe('entity access', () => {
  const entity = (name: string) => ({ qualifiedName: name, name: name.split('.')[1], rules: [] });
  const change = (over: Record<string, unknown>) => ({
    type: 'entityAccess',
    entity: 'Sales.Order',
    roles: ['Sales.User'],
    xpath: '',
    steps: [{ grant: true, right: 'read' }],
    what: 'Give User read',
    ...over,
  });

  test('a rule of one role changes without a question, step by step, with --where only when granting', async () => {
    answerBy(h.rt, { security: { modules: [] }, 'security --grant-entity': { entity: entity('Sales.Order') }, 'security --revoke-entity': { entity: entity('Sales.Order') } });
    const { panel, view } = await moduleSecurity();
    panel.editing = true;
    const runsBefore = h.rt.runs.length;
    await view.send(
      change({
        xpath: "[Status = 'Open']",
        steps: [
          { grant: true, right: 'read' },
          { grant: true, right: 'write' },
          { grant: false, right: 'delete' },
        ],
        what: 'Give User write',
      }),
    );
    assert.equal(h.page.document.querySelector('.dialog'), null);
    assert.deepEqual(
      h.rt.runs.slice(runsBefore).map(argsOf),
      [
        ['security', '--grant-entity', 'Sales.Order', 'Sales.User', 'read', '--where', "[Status = 'Open']"],
        ['security', '--grant-entity', 'Sales.Order', 'Sales.User', 'write', '--where', "[Status = 'Open']"],
        ['security', '--revoke-entity', 'Sales.Order', 'Sales.User', 'delete'],
      ],
    );
    assert.deepEqual(view.of('entityChanged'), [{ type: 'entityChanged', entity: entity('Sales.Order') }]);
  });

  test('a shared rule asks with its roles named; dismissing it writes nothing and says so with an empty message', async () => {
    answerBy(h.rt, { security: { modules: [] }, 'security --grant-entity': { entity: entity('Sales.Order') } });
    const { panel, view } = await moduleSecurity();
    panel.editing = true;
    const runsBefore = h.rt.runs.length;
    const sent = view.send(change({ roles: ['Sales.User', 'Sales.Admin'], steps: [{ grant: true, right: 'write' }], what: 'Give User write' }));
    await flush();
    assert.equal(dialogMessage(), 'Give User write?');
    assert.equal(dialogDetail(), 'The rule is shared, so this changes it for all its roles: User, Admin.');
    await answerDialog(undefined);
    await sent;
    assert.equal(h.rt.runs.length, runsBefore);
    assert.deepEqual(view.of('entityChangeFailed'), [{ type: 'entityChangeFailed', entity: 'Sales.Order', message: '' }]);

    const confirmed = view.send(change({ roles: ['Sales.User', 'Sales.Admin'], steps: [{ grant: true, right: 'write' }], what: 'Give User write' }));
    await answerDialog('Change it');
    await confirmed;
    assert.deepEqual(argsOf(h.rt.runs.at(-1)!), ['security', '--grant-entity', 'Sales.Order', 'Sales.User,Sales.Admin', 'write']);
  });

  test('taking read removes the rule: the question names the roles, the entity and the XPath', async () => {
    answerBy(h.rt, { security: { modules: [] }, 'security --revoke-entity': { entity: entity('Sales.Order') } });
    const { panel, view } = await moduleSecurity();
    panel.editing = true;
    const sent = view.send(
      change({ roles: ['Sales.User', 'Sales.Admin'], xpath: '[Open]', steps: [{ grant: false, right: 'all' }], what: 'Remove the access rule of User' }),
    );
    await flush();
    assert.equal(dialogMessage(), 'Remove the access rule of User?');
    assert.equal(dialogDetail(), 'This removes the access rule of User, Admin on Sales.Order (where [Open]).');
    await answerDialog('Change it');
    await sent;
    assert.deepEqual(argsOf(h.rt.runs.at(-1)!), ['security', '--revoke-entity', 'Sales.Order', 'Sales.User,Sales.Admin', 'all']);
  });

  test('a failed step stops the change; after a written step the panel reads again, after the first it does not', async () => {
    let grants = 0;
    answerBy(h.rt, {
      security: { modules: [] },
      'security --grant-entity': (run: Run) =>
        argsOf(run).includes('write') || ++grants > 5 ? failure('write is not allowed here') : { stdout: JSON.stringify({ schemaVersion: 1, entity: entity('Sales.Order') }) },
    });
    const { panel, view } = await moduleSecurity();
    panel.editing = true;
    const reads = () => lines().filter((line) => line === 'security').length;
    const readsBefore = reads();
    await view.send(change({ steps: [{ grant: true, right: 'read' }, { grant: true, right: 'write' }] }));
    assert.deepEqual(view.of('entityChangeFailed'), [{ type: 'entityChangeFailed', entity: 'Sales.Order', message: 'write is not allowed here' }]);
    assert.equal(reads(), readsBefore + 1);
    await view.send(change({ steps: [{ grant: true, right: 'write' }] }));
    assert.equal(view.of('entityChangeFailed').length, 2);
    assert.equal(reads(), readsBefore + 1);
    assert.equal(view.of('entityChanged').length, 0);
  });

  test('outside edit mode, or without a step, nothing is written and the view clears its mark', async () => {
    answerBy(h.rt, { security: { modules: [] } });
    const { panel, view } = await moduleSecurity();
    const runsBefore = h.rt.runs.length;
    await view.send(change({}));
    panel.editing = true;
    await view.send(change({ steps: [] }));
    await view.send(change({ steps: [{ grant: 'yes', right: 'read' }] }));
    assert.equal(h.rt.runs.length, runsBefore);
    assert.deepEqual(view.of('entityChangeFailed'), [
      { type: 'entityChangeFailed', entity: 'Sales.Order', message: 'Turn on edit mode first.' },
      { type: 'entityChangeFailed', entity: 'Sales.Order', message: '' },
      { type: 'entityChangeFailed', entity: 'Sales.Order', message: '' },
    ]);
  });
});

const APP = {
  project: 'OrderDesk',
  userRoles: [
    { name: 'Administrator', moduleRoles: [], demoUsers: ['demo_admin'] },
    { name: 'SalesRep', moduleRoles: [], demoUsers: ['demo_admin', 'Demo_Sales'] },
    { name: 'Guest', moduleRoles: [], demoUsers: [] },
  ],
};

async function appSecurity(): Promise<{ panel: AppSecurityPanel; view: ViewSide }> {
  const panel = openAppSecurity(h.context, PROJECT);
  const view = viewOf(panel);
  await view.send({ type: 'ready' });
  return { panel, view };
}

describe('app security changes', () => {
  test('each change says it is being written, is written, and is followed by a read, before a failure is told', async () => {
    answerBy(h.rt, { 'app-security --set': failure('SecurityLevel takes off, prototype or production, not high'), 'app-security --grant-role': { message: 'ok' }, 'app-security': APP });
    const { panel, view } = await appSecurity();
    await view.send({ type: 'set', setting: 'SecurityLevel', value: 'high' });
    assert.deepEqual(view.of('changeFailed'), [{ type: 'changeFailed', message: 'Turn on Edit first.' }]);
    panel.editing = true;
    view.posted.length = 0;
    const runsBefore = h.rt.runs.length;
    await view.send({ type: 'set', setting: 'SecurityLevel', value: 'high' });
    await view.send({ type: 'roleGrant', userRole: 'Guest', moduleRole: 'Sales.Viewer', on: true });
    assert.deepEqual(lines().slice(runsBefore), [
      'app-security --set SecurityLevel high',
      'app-security',
      'app-security --grant-role Guest Sales.Viewer',
      'app-security',
    ]);
    assert.deepEqual(view.types(), ['changing', 'loading', 'appSecurity', 'changeFailed', 'changing', 'loading', 'appSecurity']);
    assert.deepEqual(view.of('changeFailed'), [{ type: 'changeFailed', message: 'SecurityLevel takes off, prototype or production, not high' }]);
  });
});

describe('demo users', () => {
  const password = () => quickInput().value;

  test('adding one through its three dialogs: the name rules, at least one role, and the password on standard input only', async () => {
    answerBy(h.rt, { 'app-security': APP, 'demo-users --add': { message: 'Added.' } });
    const { panel, view } = await appSecurity();
    await view.send({ type: 'addDemoUser' });
    assert.equal(quickTitle(), undefined, 'outside edit mode nothing is asked');
    panel.editing = true;

    const added = view.send({ type: 'addDemoUser' });
    await flush();
    assert.equal(quickTitle(), 'Add a demo user (1/3)');
    assert.equal(quickInput().value, 'demo_');
    for (const [typed, problem] of [
      ['demo manager', 'A user name has no spaces or quotes'],
      ["o'brien", 'A user name has no spaces or quotes'],
      ['   ', 'A user name has no spaces or quotes'],
      [' DEMO_sales ', 'There already is a demo user named DEMO_sales'],
      ['  demo_new ', ''],
    ]) {
      await type(typed);
      assert.equal(h.page.document.querySelector('.quick-input-message.error')?.textContent ?? '', problem, typed);
    }
    await enter();
    assert.equal(quickTitle(), 'Add demo_new (2/3): user roles');
    assert.deepEqual(pickRows(), [
      ['Administrator', false],
      ['SalesRep', false],
      ['Guest', false],
    ]);
    tick('Guest');
    tick('Administrator');
    await enter();
    assert.equal(quickTitle(), 'Add demo_new (3/3): password');
    assert.equal(quickInput().type, 'password');
    const suggested = password();
    assert.equal(suggested.length, 16);
    assert.ok(PASSWORD_CLASSES.every((characters) => [...suggested].some((c) => characters.includes(c))));
    await type('***');
    assert.equal(quickMessage(), 'Choose another password');
    await type('');
    assert.equal(quickMessage(), 'Type a password');
    await type(suggested);
    await enter();
    await added;

    const [run] = h.rt.runs.filter((each) => argsOf(each)[1] === '--add');
    assert.deepEqual(argsOf(run), ['demo-users', '--add', 'demo_new', '--roles', 'Administrator,Guest']);
    assert.equal(run.input, `${suggested}\n`);
    assert.ok(h.rt.runs.every((each) => !each.args.some((arg) => arg.includes(suggested))), 'never on a command line');
    assert.ok(view.posted.every((message) => !JSON.stringify(message).includes(suggested)), 'never in a message to the view');
    assert.deepEqual(view.types().slice(-3), ['changing', 'loading', 'appSecurity']);
  });

  test('unticking every role warns and changes nothing; a user\'s own roles start ticked', async () => {
    answerBy(h.rt, { 'app-security': APP, 'demo-users --change': { message: 'Changed.' } });
    const { panel, view } = await appSecurity();
    panel.editing = true;
    const none = view.send({ type: 'demoUserRoles', name: 'demo_admin' });
    await flush();
    assert.equal(quickTitle(), 'User roles of demo_admin');
    assert.deepEqual(pickRows(), [
      ['Administrator', true],
      ['SalesRep', true],
      ['Guest', false],
    ]);
    tick('Administrator');
    tick('SalesRep');
    await enter();
    await none;
    assert.deepEqual(notificationTexts(h.page, 'warning'), ['A demo user needs at least one user role.']);
    assert.equal(h.rt.runs.filter((run) => argsOf(run)[1] === '--change').length, 0);

    const some = view.send({ type: 'demoUserRoles', name: 'demo_admin' });
    await flush();
    tick('Guest');
    await enter();
    await some;
    assert.deepEqual(argsOf(h.rt.runs.find((run) => argsOf(run)[1] === '--change')!), [
      'demo-users',
      '--change',
      'demo_admin',
      '--roles',
      'Administrator,SalesRep,Guest',
    ]);
  });

  test('a new password goes on standard input; deleting asks first', async () => {
    answerBy(h.rt, { 'app-security': APP, 'demo-users --password': { message: 'ok' }, 'demo-users --drop': { message: 'ok' } });
    const { panel, view } = await appSecurity();
    panel.editing = true;
    const renewed = view.send({ type: 'demoUserPassword', name: 'Demo_Sales' });
    await flush();
    assert.equal(quickTitle(), 'New password for Demo_Sales');
    assert.equal(
      texts(h.page.document.querySelectorAll('.quick-input-message')).join(''),
      'A new password is suggested. It is stored in the model, as Studio Pro does.',
    );
    await type('s3cret-Words');
    await enter();
    await renewed;
    const run = h.rt.runs.find((each) => argsOf(each)[1] === '--password')!;
    assert.deepEqual(argsOf(run), ['demo-users', '--password', 'Demo_Sales']);
    assert.equal(run.input, 's3cret-Words\n');

    const kept = view.send({ type: 'dropDemoUser', name: 'Demo_Sales' });
    await flush();
    assert.equal(dialogMessage(), 'Delete the demo user Demo_Sales?');
    assert.equal(dialogDetail(), 'It is removed from the project.');
    await answerDialog(undefined);
    await kept;
    const dropped = view.send({ type: 'dropDemoUser', name: 'Demo_Sales' });
    await answerDialog('Delete');
    await dropped;
    assert.deepEqual(lines().filter((line) => line.startsWith('demo-users --drop')), ['demo-users --drop Demo_Sales']);
  });
});
