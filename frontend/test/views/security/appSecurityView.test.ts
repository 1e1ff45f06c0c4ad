// The app security view on its real page markup: modes, the grid with its keyboard check boxes
// and busy state, the settings with the guest-role rule and demo users, and the lanes' lighting.
import { strict as assert } from 'node:assert';
import { beforeEach, describe, test } from 'node:test';
import { appSecurityPage } from '../../../src/extension/modelPanels/securityMarkup';
import { AppSecurityView } from '../../../src/views/appSecurity/appSecurityView';
import { key, press, texts } from '../../dom';
import { installView, type ViewPage } from '../viewPage';

const html = appSecurityPage({ csp: 'self', nonce: '0', script: 'view.js', style: 'view.css' });
const BODY = html.slice(html.indexOf('<body>') + '<body>'.length, html.lastIndexOf('<script'));

const moduleRole = (module: string, name: string, pages: string[] = []) => ({
  qualifiedName: `${module}.${name}`,
  name,
  module,
  description: '',
  pages,
  microflows: [],
  entities: [],
});
function app(overrides: Record<string, unknown> = {}) {
  return {
    project: 'OrderDesk',
    securityLevel: 'production',
    strictMode: false,
    demoUsersEnabled: false,
    guestAccess: false,
    guestUserRole: '',
    adminUserRole: '',
    userRoles: [
      { name: 'Administrator', manageAll: true, moduleRoles: ['Sales.Admin', 'Admin.Administrator'], demoUsers: ['demo_admin'] },
      { name: 'SalesRep', manageAll: false, moduleRoles: ['Sales.User'], demoUsers: [] },
    ],
    moduleRoles: [moduleRole('Sales', 'Admin', ['Sales.Home']), moduleRole('Sales', 'User'), moduleRole('Sales', 'Auditor'), moduleRole('Admin', 'Administrator')],
    modules: [
      { name: 'Sales', origin: 'own' },
      { name: 'Admin', origin: 'marketplace' },
    ],
    ...overrides,
  };
}

let page: ViewPage;
let view: AppSecurityView;
const $ = <T extends Element = HTMLElement>(selector: string) => page.document.querySelector<T>(selector)!;
const all = <T extends Element = HTMLElement>(selector: string) => [...page.document.querySelectorAll<T>(selector)];
const posted = () => page.posted as Record<string, unknown>[];
const show = (overrides: Record<string, unknown> = {}, message: Record<string, unknown> = {}) =>
  view.handle({ type: 'appSecurity', app: app(overrides), mode: 'grid', editing: false, ...message });
const roleRow = (qualifiedName: string) => all('tr.role-row').find((row) => row.dataset.role === qualifiedName)!;
const cells = (qualifiedName: string) => [...roleRow(qualifiedName).querySelectorAll<HTMLElement>('td.user-cell')];

beforeEach(() => {
  page = installView(BODY);
  // jsdom has no canvas; the text measure then estimates widths.
  page.window.HTMLCanvasElement.prototype.getContext = (() => null) as never;
  view = new AppSecurityView();
});

describe('modes', () => {
  test('the first document sets the mode without telling the host; later ones keep the user\'s', () => {
    show({}, { mode: 'settings' });
    assert.equal($('#settings').hidden, false);
    assert.equal($('#filters').hidden, true);
    assert.equal($('#show-settings').getAttribute('aria-pressed'), 'true');
    assert.deepEqual(posted(), []);
    $('#show-grid').click();
    show({}, { mode: 'lanes' });
    assert.equal($('#grid').hidden, false);
    assert.deepEqual(posted(), [{ type: 'mode', mode: 'grid' }]);
    assert.equal($('#place').textContent, 'Security production · 2 user roles · 1 demo user · no guest access · OrderDesk');
    assert.equal($('#count').textContent, '3 module roles in 1 module · 1 without a user role');
  });
});

describe('the grid', () => {
  test('columns, group counts, unmapped roles, reach and their tooltips', () => {
    show();
    assert.deepEqual(texts(all('.app-matrix thead th')), ['Module role', 'Administrator ★', 'SalesRep', 'Pages', 'Flows', 'Entities']);
    assert.match($('.user-head').title, /^Administrator\n★ May manage users with any user role\nDemo users: demo_admin\nReaches 1 page$/);
    assert.deepEqual(texts($('tr.group-row').children), ['▾ Sales', '1/3', '1/3', '', '', '']);
    assert.equal($('tr.group-row td').title, 'Administrator has 1 of these 3');
    assert.ok(roleRow('Sales.Auditor').classList.contains('no-access'));
    assert.equal(roleRow('Sales.Auditor').querySelector('.warning-sign')!.textContent, ' ⚠ no user role');
    assert.deepEqual(cells('Sales.Admin').map((cell) => [!!cell.querySelector('.dot'), cell.title]), [
      [true, 'Administrator has Sales.Admin'],
      [false, 'SalesRep does not have Sales.Admin'],
    ]);
    assert.deepEqual(texts(roleRow('Sales.Admin').querySelectorAll('td.reach')), ['1', '–', '–']);
    assert.equal(roleRow('Sales.Admin').querySelector('td.reach')!.getAttribute('title'), '1 page:\nSales.Home');

    press(cells('Sales.User')[1], 'mouseover');
    assert.deepEqual(
      all('.hot').map((cell) => cell.textContent),
      ['SalesRep', '1/3', '', '', ''],
    );
    press($('#grid'), 'mouseleave', { bubbles: false });
    assert.equal(all('.hot').length, 0);

    roleRow('Sales.User').querySelector<HTMLElement>('button.role-name')!.click();
    assert.deepEqual(posted().at(-1), { type: 'openModule', module: 'Sales', role: 'Sales.User' });
    $<HTMLInputElement>('#own-only').click();
    assert.deepEqual(texts(all('tr.group-row .fold')), ['▾ Sales', '▾ Admin']);
    assert.equal($('#count').textContent, '4 module roles in 2 modules · 1 without a user role');
  });

  test('with Edit on each cell is a check box; a change waits until the next read; a failure frees it', () => {
    show({}, { editing: true });
    const [has, lacks] = cells('Sales.Admin');
    assert.deepEqual([has.getAttribute('role'), has.getAttribute('aria-checked'), has.tabIndex], ['checkbox', 'true', 0]);
    assert.equal(has.title, 'Administrator has Sales.Admin. Click to take it.');
    assert.equal(lacks.title, 'SalesRep does not have Sales.Admin. Click to give it.');
    lacks.focus();
    key(lacks, 'Enter');
    assert.deepEqual(posted().at(-1), { type: 'roleGrant', userRole: 'SalesRep', moduleRole: 'Sales.Admin', on: true });
    assert.equal(page.document.activeElement, cells('Sales.Admin')[1], 'the focus stays on the cell');
    key(cells('Sales.Admin')[1], ' ');
    cells('Sales.User')[0].click();
    assert.equal(posted().filter((message) => message.type === 'roleGrant').length, 1, 'busy: nothing more is sent');
    view.handle({ type: 'changing' });
    assert.equal($('#status').textContent, 'Writing the change to the project…');
    view.handle({ type: 'changeFailed', message: 'the project is locked' });
    assert.equal($('#status').textContent, 'Could not change it: the project is locked');
    assert.ok($('#status').classList.contains('error'));
    cells('Sales.User')[0].click();
    assert.deepEqual(posted().at(-1), { type: 'roleGrant', userRole: 'Administrator', moduleRole: 'Sales.User', on: true });
  });
});

describe('the settings', () => {
  const settingsShown = (overrides: Record<string, unknown> = {}, editing = true) => show(overrides, { mode: 'settings', editing });
  const sets = () => posted().filter((message) => message.type === 'set');

  test('controls need Edit; the level toggle follows the level\'s start in any case', () => {
    settingsShown({ securityLevel: 'PRODUCTION mode' }, false);
    assert.deepEqual(all('#levels button').map((button) => [button.textContent, button.getAttribute('aria-pressed')]), [
      ['Off', 'false'],
      ['Prototype', 'false'],
      ['Production', 'true'],
    ]);
    const controls = all<HTMLInputElement>('#settings input, #settings select, #settings button');
    assert.ok(controls.every((control) => control.disabled && control.title === 'Turn on Edit to change this'));
    assert.equal($('#footer').textContent, 'Turn on Edit to change these.');
    assert.equal($('#settings').textContent!.includes('Administrator?'), true);

    view.handle({ type: 'editing', on: true });
    assert.equal($('#footer').textContent, 'Changes are written to the project straight away.');
    all('#levels button')[1].click();
    all('#levels button')[2].click();
    assert.deepEqual(sets(), [{ type: 'set', setting: 'SecurityLevel', value: 'prototype' }]);
    assert.ok(all<HTMLInputElement>('#settings input, #settings select, #settings button').every((control) => control.disabled && control.title === 'Writing the last change…'));
  });

  test('guest access without a guest role: an error and nothing sent until a role is chosen', () => {
    settingsShown();
    const [, , guest] = all<HTMLInputElement>('#settings input[type=checkbox]');
    const role = $<HTMLSelectElement>('#settings select');
    assert.deepEqual(texts(role.options), ['Choose a user role', 'Administrator', 'SalesRep']);
    guest.click();
    assert.equal($('#status').textContent, 'Choose the user role of guests first.');
    assert.equal(guest.checked, false);
    assert.deepEqual(sets(), []);

    // The list may hold a role the host has not heard of yet: it goes first.
    role.value = 'SalesRep';
    guest.click();
    assert.deepEqual(sets(), [
      { type: 'set', setting: 'GuestUserRole', value: 'SalesRep' },
      { type: 'set', setting: 'EnableGuestAccess', value: 'true' },
    ]);
  });

  test('the demo users: their roles, their buttons, and the note when demo users are off', () => {
    settingsShown({
      userRoles: [
        { name: 'Administrator', manageAll: true, moduleRoles: [], demoUsers: ['demo_b', 'demo_a'] },
        { name: 'SalesRep', manageAll: false, moduleRoles: [], demoUsers: ['demo_b'] },
      ],
    });
    assert.deepEqual(all('.demo-users tbody tr').map((row) => texts(row.querySelectorAll('td')).slice(0, 2)), [
      ['demo_a', 'Administrator'],
      ['demo_b', 'Administrator, SalesRep'],
    ]);
    assert.ok($('#settings').textContent!.includes('Demo users are off, so the app does not create these.'));
    const buttons = all<HTMLButtonElement>('.demo-users tbody tr:last-child button');
    assert.deepEqual(buttons.map((button) => button.title), ['Change the user roles of demo_b', 'Give demo_b a new password', 'Delete demo_b']);
    for (const button of buttons) button.click();
    $<HTMLButtonElement>('.demo-users-head button').click();
    assert.deepEqual(posted(), [
      { type: 'demoUserRoles', name: 'demo_b' },
      { type: 'demoUserPassword', name: 'demo_b' },
      { type: 'dropDemoUser', name: 'demo_b' },
      { type: 'addDemoUser' },
    ]);
    assert.ok(all<HTMLButtonElement>('#settings button').every((button) => !button.disabled), 'demo user buttons do not make the view wait');
  });
});

describe('the lanes', () => {
  test('pointing lights a role and what it is joined to; a click pins a user role; Escape lets go', () => {
    show({}, { mode: 'lanes' });
    const svg = $('#diagram');
    const pill = (name: string) => all('g.lane-user').find((group) => group.textContent?.startsWith(name))!;
    assert.deepEqual(texts(all('g.lane-user text')), ['Administrator ★', 'SalesRep']);
    assert.equal(all('path.lane-link').length, 2);
    assert.equal($('#footer').textContent, 'Point at a role to light up its lines; click a user role to keep it lit, a module role to open its module security.');

    press(pill('SalesRep'), 'mouseenter', { bubbles: false });
    assert.ok(svg.classList.contains('lighting'));
    assert.deepEqual(all('g.lane-row.lit').map((row) => row.dataset.role), ['Sales.User']);
    assert.equal(all('path.lane-link.lit').length, 1);
    assert.equal($('#footer').textContent, 'SalesRep: 1 module role in 1 module, reaching nothing. Flows are microflows only.');
    press(pill('SalesRep'), 'mouseleave', { bubbles: false });
    assert.ok(!svg.classList.contains('lighting'));

    const auditor = all('g.lane-row').find((row) => row.dataset.role === 'Sales.Auditor')!;
    assert.ok(auditor.classList.contains('unmapped'));
    press(auditor, 'mouseenter', { bubbles: false });
    assert.equal($('#footer').textContent, 'Sales.Auditor: no user role has it, so its access rules apply to nobody. Reaches nothing.');
    press(auditor, 'mouseleave', { bubbles: false });
    auditor.dispatchEvent(new page.window.MouseEvent('click', { bubbles: true }));
    assert.deepEqual(posted().at(-1), { type: 'openModule', module: 'Sales', role: 'Sales.Auditor' });

    pill('Administrator').dispatchEvent(new page.window.MouseEvent('click', { bubbles: true }));
    assert.deepEqual(all('g.lane-user.lit').map((group) => group.querySelector('text')!.textContent), ['Administrator ★']);
    assert.equal($('#footer').textContent, 'Administrator: 2 module roles in 2 modules, reaching 1 page. Flows are microflows only.');
    key(page.document.body, 'Escape');
    assert.ok(!svg.classList.contains('lighting'));
  });
});
