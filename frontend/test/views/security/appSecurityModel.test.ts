// The app security view's derived values: module groups and filters, reach texts and tooltips,
// the user-role summary and header, and where the lanes put their pills and rows.
import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import {
  countText,
  levelOf,
  moduleGroups,
  placeText,
  reachText,
  reachTooltip,
  readAppSecurity,
  shownGroups,
  userRoleSummary,
} from '../../../src/views/appSecurity/appData';
import { layOutLanes, NAME_WIDTH, placePills } from '../../../src/views/appSecurity/lanesLayout';

const moduleRole = (module: string, name: string, reach: Partial<Record<'pages' | 'microflows' | 'entities', string[]>> = {}) => ({
  qualifiedName: `${module}.${name}`,
  name,
  module,
  description: `${name} in ${module}`,
  pages: [],
  microflows: [],
  entities: [],
  ...reach,
});

function sampleApp() {
  return {
    project: 'OrderDesk',
    securityLevel: 'Production',
    strictMode: false,
    demoUsersEnabled: false,
    guestAccess: false,
    guestUserRole: '',
    adminUserRole: 'Administrator',
    userRoles: [
      { name: 'Administrator', manageAll: true, moduleRoles: ['Sales.Admin', 'Admin.Administrator', 'System.Administrator'], demoUsers: ['demo_admin'] },
      { name: 'SalesRep', manageAll: false, moduleRoles: ['Sales.User', 'System.User'], demoUsers: ['demo_sales', 'demo_admin'] },
      { name: 'Support', manageAll: false, moduleRoles: [], demoUsers: [] },
    ],
    moduleRoles: [
      moduleRole('System', 'Administrator'),
      moduleRole('System', 'User'),
      moduleRole('Sales', 'Admin', { pages: ['Sales.Home', 'Sales.Edit'], microflows: ['Sales.ACT'], entities: ['Sales.Order'] }),
      moduleRole('Sales', 'User', { pages: ['Sales.Home'] }),
      moduleRole('Sales', 'Auditor'),
      moduleRole('Admin', 'Administrator', { pages: ['Admin.Accounts'] }),
      moduleRole('Customers', 'User', { entities: ['Customers.Customer'] }),
    ],
    modules: [
      { name: 'Sales', origin: 'own' },
      { name: 'Admin', origin: 'marketplace' },
    ],
  };
}

describe('the app security read', () => {
  test('groups by origin then name; a module that is not listed is own, unless it is System', () => {
    const app = readAppSecurity(sampleApp());
    assert.deepEqual(
      moduleGroups(app).map((group) => [group.module, group.origin, group.roles.length]),
      [
        ['Customers', 'own', 1],
        ['Sales', 'own', 3],
        ['Admin', 'marketplace', 1],
        ['System', 'system', 2],
      ],
    );
    const own = shownGroups(app, { search: '', ownOnly: true, onlyGaps: false });
    assert.deepEqual(own.map((group) => group.module), ['Customers', 'Sales']);
    assert.equal(countText(app, own), '4 module roles in 2 modules · 2 without a user role');
    const gaps = shownGroups(app, { search: 'AUDITOR IN', ownOnly: false, onlyGaps: true });
    assert.equal(countText(app, gaps), '1 module role in 1 module · 1 without a user role');
    assert.deepEqual(app.demoUsers, [
      { name: 'demo_admin', roles: ['Administrator', 'SalesRep'] },
      { name: 'demo_sales', roles: ['SalesRep'] },
    ]);
  });

  test('reach texts, the reach tooltip cut at 20 names, the summary and the header', () => {
    assert.equal(reachText({ pages: 0, microflows: 0, entities: 0 }), 'nothing');
    assert.equal(reachText({ pages: 1, microflows: 0, entities: 3 }), '1 page, 3 entities');
    const pages = Array.from({ length: 25 }, (_, i) => `Sales.Page${i + 1}`);
    const tooltip = reachTooltip(pages, 'page', 'pages').split('\n');
    assert.deepEqual([tooltip[0], tooltip[20], tooltip[21], tooltip.length], ['25 pages:', 'Sales.Page20', '… and 5 more', 22]);
    assert.equal(reachTooltip([], 'entity', 'entities'), 'No entities');

    const app = readAppSecurity({ ...sampleApp(), guestAccess: true, guestUserRole: 'SalesRep', securityLevel: 'PRODUCTION (checks all)' });
    assert.equal(
      userRoleSummary(app, app.userRoles[0]),
      'Administrator\n★ May manage users with any user role\nThe administrator account (MxAdmin) has this user role\nDemo users: demo_admin\nReaches 3 pages, 1 microflow, 1 entity',
    );
    assert.equal(userRoleSummary(app, app.userRoles[2]), 'Support\nNo demo users\nReaches nothing');
    assert.match(userRoleSummary(app, app.userRoles[1]), /\nPeople who do not sign in get this user role\n/);
    assert.equal(placeText(app), 'Security PRODUCTION (checks all) · 3 user roles · 2 demo users · guest access as SalesRep · OrderDesk');
    assert.equal(levelOf(app.securityLevel), 'production');
    assert.equal(levelOf('Prototype/demo'), 'prototype');
    assert.equal(levelOf('custom'), '');
  });

  test('fields of the wrong kind read as their empty forms', () => {
    const app = readAppSecurity({ userRoles: [{ name: 7, moduleRoles: 'x', demoUsers: [3, 'u'] }, 'junk'], moduleRoles: null });
    assert.deepEqual(app.userRoles, [{ name: '', manageAll: false, moduleRoles: [], demoUsers: ['u'] }]);
    assert.equal(placeText(app), 'Security unknown · 1 user role · 1 demo user · no guest access · ');
  });
});

describe('the lanes', () => {
  test('pills wanting one height are spread downwards, pushed up at the bottom, never above the top', () => {
    assert.deepEqual(placePills([100, 100, 100], 400), [100, 134, 168]);
    assert.deepEqual(placePills([100, 100, 100], 120), [52, 86, 120], 'pushed up from the last, which stays at the bottom');
    assert.deepEqual(placePills([20, 20, 20, 20], 40), [17, 51, 85, 119], 'the last at most (n − 1) · 34 + 17; the first at 17');
    assert.deepEqual(placePills([5], 0), [17]);
    assert.deepEqual(placePills([], 0), []);
  });

  test('sizes, rows, bars in proportion to the longest reach, and a role without module roles at the bottom', () => {
    const app = readAppSecurity(sampleApp());
    const groups = shownGroups(app, { search: '', ownOnly: true, onlyGaps: false });
    const measure = (text: string) => text.length * 10;
    const lanes = layOutLanes(app, groups, measure);
    assert.equal(lanes.pillWidth, 'Administrator ★'.length * 10 + 36);
    assert.equal(lanes.moduleX, lanes.pillWidth + 220);
    assert.equal(lanes.moduleWidth, Math.max(180, 'Customers'.length * 10 + 52, 'Auditor'.length * 10 + 122));
    assert.equal(lanes.barsX, lanes.moduleX + lanes.moduleWidth + 20);
    assert.deepEqual(
      lanes.modules.map((module) => [module.group.module, module.y, module.height]),
      [
        ['Customers', 0, 26 + 22 + 6],
        ['Sales', 54 + 14, 26 + 3 * 22 + 6],
      ],
    );
    const sales = lanes.modules[1].rows;
    assert.deepEqual(sales.map((row) => [row.role.name, row.centre, row.unmapped]), [
      ['Admin', 68 + 26 + 11, false],
      ['User', 68 + 26 + 33, false],
      ['Auditor', 68 + 26 + 55, true],
    ]);
    assert.deepEqual(sales[0].bars, [80, 40, 40], 'the longest reach (4) is 160 wide');
    assert.deepEqual(sales[1].bars, [40, 0, 0]);
    const bottom = 68 + 98;
    // Wanted 105, 127 and the bottom; spread 34 apart, then pushed up from the bottom.
    assert.deepEqual(
      lanes.pills.map((pill) => [pill.role.name, pill.y, pill.idle]),
      [
        ['Administrator', 98, false],
        ['SalesRep', 132, false],
        ['Support', bottom, true],
      ],
    );
    assert.equal(lanes.width, lanes.barsX + 160 + 90);
    assert.equal(lanes.height, bottom + 13);
  });

  test('a name of thousands of characters takes no more room than any long name, a manager keeping the star', () => {
    const long = 'x'.repeat(10000);
    const data = sampleApp();
    data.userRoles[0].name = long;
    data.moduleRoles.push(moduleRole('Sales', long));
    data.modules.push({ name: long, origin: 'own' });
    data.moduleRoles.push(moduleRole(long, 'User'));
    const app = readAppSecurity(data);
    const groups = shownGroups(app, { search: '', ownOnly: true, onlyGaps: false });
    const lanes = layOutLanes(app, groups, (text: string) => text.length * 10);
    assert.equal(lanes.pillWidth, NAME_WIDTH + ' ★'.length * 10 + 36);
    assert.equal(lanes.moduleWidth, NAME_WIDTH + 122);
  });
});
