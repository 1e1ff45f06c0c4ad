// The module security view's derived values: a role's access to an entity and its members, the
// rule letters, which rule a change applies to with its words and steps, and the document
// changes under way.
import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { memberAccess, rightsText, roleAccess, ruleLetter } from '../../../src/views/security/access';
import { editTarget, editTooltip, markChange, memberChange } from '../../../src/views/security/entityEdits';
import { PendingGrants } from '../../../src/views/security/pendingGrants';
import type { AccessRule, SecuredDocument, SecuredEntity } from '../../../src/views/security/securityData';

function rule(roles: string[], rights: string, xpath = '', members: Record<string, string> = {}): AccessRule {
  return {
    roles,
    create: rights.includes('c'),
    read: rights.includes('r'),
    write: rights.includes('w'),
    delete: rights.includes('d'),
    xpath,
    defaultMemberAccess: 'None',
    members: Object.entries(members).map(([name, access]) => ({ name, access })),
  };
}
const entity = (...rules: AccessRule[]): SecuredEntity => ({ qualifiedName: 'Sales.Order', name: 'Order', rules });

describe('access of a role', () => {
  test('levels and the XPath-only mark over all rules of the role', () => {
    const cases: [AccessRule[], string, boolean, string][] = [
      [[], 'none', false, 'nothing'],
      [[rule(['S.U'], 'r', '[a]')], 'read', true, 'read'],
      [[rule(['S.U'], 'r', '[a]'), rule(['S.U'], 'rw')], 'write', false, 'read, write'],
      [[rule(['S.U'], 'r', '[a]'), rule(['S.U', 'S.A'], 'd', '[b]')], 'full', true, 'read, delete'],
      [[rule(['S.A'], 'crwd')], 'none', false, 'nothing'],
      [[rule(['S.U'], 'c')], 'full', false, 'create'],
    ];
    for (const [rules, level, xpathOnly, rights] of cases) {
      const access = roleAccess(rules, 'S.U');
      assert.deepEqual([access.level, access.xpathOnly, rightsText(access)], [level, xpathOnly, rights], JSON.stringify(rules));
    }
  });

  test('a member gets the highest access of the rules; it is XPath-only unless a plain rule gives as much', () => {
    const cases: [AccessRule[], string, boolean][] = [
      [[rule(['S.U'], 'rw', '[a]', { Total: 'ReadWrite' }), rule(['S.U'], 'r', '', { Total: 'ReadOnly' })], 'ReadWrite', true],
      [[rule(['S.U'], 'r', '[a]', { Total: 'ReadOnly' }), rule(['S.U'], 'r', '', { Total: 'ReadOnly' })], 'ReadOnly', false],
      [[rule(['S.U'], 'r', '', { Total: 'ReadOnly' }), rule(['S.U'], 'r', '[a]', { Total: 'ReadOnly' })], 'ReadOnly', false],
      [[rule(['S.U'], 'r', '[a]', { Total: 'Full' })], 'None', false],
      [[rule(['S.U'], 'r', '[a]', {})], 'None', false],
    ];
    for (const [rules, access, xpathOnly] of cases) assert.deepEqual(memberAccess(rules, 'S.U', 'Total'), { access, xpathOnly }, JSON.stringify(rules));
  });

  test('rule letters count in base 26 without a zero', () => {
    assert.deepEqual([0, 1, 25, 26, 27, 51, 52, 701, 702].map(ruleLetter), ['A', 'B', 'Z', 'AA', 'AB', 'AZ', 'BA', 'ZZ', 'AAA']);
  });
});

describe('changing entity access', () => {
  test('which rule a change applies to, and why some cannot be changed here', () => {
    const shared = rule(['Sales.User', 'Sales.Admin'], 'r');
    assert.deepEqual(editTarget(entity(), 'Sales.User'), { editable: true, roles: ['Sales.User'], xpath: '', shared: false, isNew: true });
    assert.deepEqual(editTarget(entity(rule(['Sales.User'], 'r', '[a]')), 'Sales.User'), {
      editable: true,
      roles: ['Sales.User'],
      xpath: '[a]',
      shared: false,
      isNew: false,
    });
    assert.deepEqual(editTarget(entity(shared), 'Sales.User'), { editable: true, roles: ['Sales.User', 'Sales.Admin'], xpath: '', shared: true, isNew: false });
    assert.deepEqual(editTarget(entity(shared, rule(['Sales.User'], 'w')), 'Sales.User'), {
      editable: false,
      reason: 'User has several rules on this entity; change them in Studio Pro',
    });
    assert.deepEqual(editTarget(entity(shared, rule(['Sales.Admin'], 'w')), 'Sales.User'), {
      editable: false,
      reason: 'Admin, which shares this rule, has another rule on this entity too; change them in Studio Pro',
    });
  });

  test('the words and steps of a mark', () => {
    const withRead = entity(rule(['Sales.User'], 'r'));
    const cases: [SecuredEntity, 'create' | 'read' | 'write' | 'delete', string, { grant: boolean; right: string }[]][] = [
      [entity(), 'write', 'Give User write', [{ grant: true, right: 'read' }, { grant: true, right: 'write' }]],
      [entity(), 'read', 'Give User read', [{ grant: true, right: 'read' }]],
      [withRead, 'create', 'Give User create', [{ grant: true, right: 'create' }]],
      [withRead, 'read', 'Remove the access rule of User', [{ grant: false, right: 'all' }]],
      [entity(rule(['Sales.User'], 'rw')), 'write', 'Take write from User', [{ grant: false, right: 'write' }]],
    ];
    for (const [on, right, what, steps] of cases) assert.deepEqual(markChange(on, 'Sales.User', right), { what, steps }, what);
  });

  test('a member cell climbs None → Read → Read/write → no access, naming an association by its short name', () => {
    const rules = (access: string) => entity(rule(['Sales.User'], 'r', '', { 'Sales.Order_Customer': access }));
    assert.deepEqual(memberChange(rules('None'), 'Sales.User', 'Sales.Order_Customer'), {
      what: 'Give User Read on Order_Customer',
      steps: [{ grant: true, right: 'read:Sales.Order_Customer' }],
    });
    assert.deepEqual(memberChange(rules('ReadOnly'), 'Sales.User', 'Sales.Order_Customer').steps, [{ grant: true, right: 'write:Sales.Order_Customer' }]);
    assert.deepEqual(memberChange(rules('ReadWrite'), 'Sales.User', 'Sales.Order_Customer'), {
      what: 'Give User no access on Order_Customer',
      steps: [{ grant: false, right: 'read:Sales.Order_Customer' }],
    });
    const sharedRule = entity(rule(['Sales.User', 'Sales.Admin'], 'r'));
    assert.equal(
      editTooltip(markChange(sharedRule, 'Sales.User', 'write'), editTarget(sharedRule, 'Sales.User')),
      'Give User write; the rule is shared, so its other roles change too',
    );
  });
});

describe('document changes under way', () => {
  const home = (roles: string[]): SecuredDocument => ({ qualifiedName: 'Sales.Home', name: 'Home', folder: '', type: 'page', excluded: false, roles, error: '' });

  test("an answer for the first of two changes keeps the second on show; a failure undoes only its own", () => {
    const grants = new PendingGrants();
    const shown = home(['Sales.Admin']);
    grants.start(shown, 'Sales.User', true);
    grants.start(shown, 'Sales.Admin', false);
    assert.deepEqual(shown.roles, ['Sales.User']);
    assert.ok(grants.has('Sales.Home', 'Sales.User') && grants.has('Sales.Home', 'Sales.Admin'));

    const answered = grants.changed(home(['Sales.Admin', 'Sales.User']));
    assert.deepEqual(answered.roles, ['Sales.User'], 'the host wrote the first; the second is still under way');
    assert.equal(grants.has('Sales.Home', 'Sales.User'), false);

    assert.equal(grants.failed(answered, 'Sales.Home', 'Sales.Admin'), true);
    assert.deepEqual(answered.roles, ['Sales.Admin', 'Sales.User'], "the host's own word");
    assert.equal(grants.failed(answered, 'Sales.Home', 'Sales.Admin'), false, 'a failure of nothing under way changes nothing');
    assert.deepEqual(answered.roles, ['Sales.Admin', 'Sales.User']);
  });
});
