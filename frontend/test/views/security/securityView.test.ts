// The module security view on its real page markup: selecting before and after the first
// document, the module list and matrix with their counts and filters, optimistic grants and
// their undoing, the entity list with its squares, the rules table and its edit buttons, the keys.
import { strict as assert } from 'node:assert';
import { beforeEach, describe, test } from 'node:test';
import { securityPage } from '../../../src/extension/modelPanels/securityMarkup';
import { SecurityView } from '../../../src/views/security/securityView';
import { key, texts } from '../../dom';
import { installView, type ViewPage } from '../viewPage';

function pageBody(html: string): string {
  return html.slice(html.indexOf('<body>') + '<body>'.length, html.lastIndexOf('<script'));
}
const BODY = pageBody(securityPage({ csp: 'self', nonce: '0', script: 'view.js', style: 'view.css' }));

const rule = (roles: string[], rights: Partial<Record<'create' | 'read' | 'write' | 'delete', boolean>>, xpath = '', members: Record<string, string> = {}) => ({
  roles,
  create: false,
  read: false,
  write: false,
  delete: false,
  ...rights,
  xpath,
  defaultMemberAccess: 'None',
  members: Object.entries(members).map(([name, access]) => ({ name, access })),
});
const roles = (module: string, ...names: string[]) => names.map((name) => ({ name, qualifiedName: `${module}.${name}`, description: `${name} of ${module}` }));
const doc = (module: string, name: string, type: string, allowed: string[], extra: Record<string, unknown> = {}) => ({
  qualifiedName: `${module}.${name}`,
  name,
  folder: 'Orders',
  type,
  excluded: false,
  roles: allowed,
  ...extra,
});

function security() {
  return {
    project: 'OrderDesk',
    modules: [
      {
        module: 'Admin',
        origin: 'marketplace',
        roles: roles('Admin', 'User'),
        documents: [doc('Admin', 'Accounts', 'page', [])],
        entities: [],
      },
      {
        module: 'Sales',
        origin: 'own',
        roles: roles('Sales', 'User', 'Admin', 'Viewer'),
        documents: [
          doc('Sales', 'Home', 'page', ['Sales.User']),
          doc('Sales', 'Print', 'page', [], { excluded: true }),
          doc('Sales', 'Secret', 'page', [], { error: 'unreadable' }),
          doc('Sales', 'ACT_Submit', 'microflow', ['Sales.User', 'Sales.Admin']),
          doc('Sales', 'SUB_Total', 'microflow', []),
        ],
        entities: [
          {
            qualifiedName: 'Sales.Order',
            name: 'Order',
            rules: [
              rule(['Sales.User', 'Sales.Admin'], { read: true, write: true }, '', { Total: 'ReadOnly', 'Sales.Order_Customer': 'ReadWrite' }),
              rule(['Sales.Viewer'], { read: true }, "[Status = 'Open']", { Total: 'ReadWrite' }),
            ],
          },
          { qualifiedName: 'Sales.Payment', name: 'Payment', rules: [] },
          { qualifiedName: 'Sales.Invoice', name: 'Invoice', rules: [rule(['Sales.User', 'Sales.Admin', 'Sales.Viewer'], { read: true })] },
        ],
      },
      { module: 'Customers', origin: 'own', roles: roles('Customers', 'User'), documents: [], entities: [] },
    ],
  };
}

let page: ViewPage;
let view: SecurityView;
const $ = <T extends Element = HTMLElement>(selector: string) => page.document.querySelector<T>(selector)!;
const all = <T extends Element = HTMLElement>(selector: string) => [...page.document.querySelectorAll<T>(selector)];
const posted = (type: string) => (page.posted as { type: string }[]).filter((message) => message.type === type);
const moduleItems = () => all('.module-item').map((item) => item.textContent);
const rowOf = (name: string) => all('tr.document-row').find((row) => row.dataset.name === name)!;
const boxes = (name: string) => [...rowOf(name).querySelectorAll<HTMLInputElement>('input[type=checkbox]')];
function change(input: HTMLInputElement): void {
  input.checked = !input.checked;
  input.dispatchEvent(new page.window.Event('change', { bubbles: true }));
}
const show = (overrides: Record<string, unknown> = {}) => view.handle({ type: 'security', security: security(), module: null, editing: false, ...overrides });

beforeEach(() => {
  page = installView(BODY);
  view = new SecurityView();
});

describe('the documents', () => {
  test('a select before the first document waits for it; a module name is matched without regard to case', () => {
    view.handle({ type: 'select', module: 'customers', role: 'Customers.User' });
    assert.equal(all('.module-item').length, 0);
    show();
    assert.equal($('.module-item.selected').dataset.module, 'Customers');
    assert.equal($<HTMLSelectElement>('#role').value, 'Customers.User');
    assert.equal($('#place').textContent, '3 modules · OrderDesk');
    assert.equal($('.matrix-side').textContent, 'Customers has no pages, microflows or nanoflows.');

    view.handle({ type: 'select', module: 'SALES', role: 'Sales.Admin' });
    assert.equal($('.module-item.selected').dataset.module, 'Sales');
    assert.deepEqual(texts(all('tr.document-row .document-link')), ['ACT_Submit']);
    assert.equal($('#count').textContent, '1 of 5 documents');
  });

  test('the module list: own modules first, counts, and badges for what no role may use', () => {
    show();
    assert.deepEqual(texts(all('.origin-label')), ['App modules', 'Marketplace modules']);
    assert.deepEqual(moduleItems(), ['Sales 52 no access', 'Customers 0', 'Admin 11 no access']);
    assert.equal($('.no-access-badge').title, '2 of these pages and flows no role of Sales may use');
    assert.equal($('.module-item.selected').title, '3 module roles');
    assert.ok(all('.module-item')[1].classList.contains('empty'));

    $<HTMLInputElement>('#unused').click();
    assert.deepEqual(moduleItems(), ['Sales 3 of 52 no access', 'Customers 0', 'Admin 11 no access']);
    assert.deepEqual(texts(all('tr.document-row .document-link')), ['Print', 'Secret', 'SUB_Total']);
    assert.equal($('#count').textContent, '3 of 5 documents');

    $<HTMLInputElement>('#excluded').click();
    $<HTMLInputElement>('#search').value = 'orders/';
    $('#search').dispatchEvent(new page.window.Event('input', { bubbles: true }));
    assert.equal($('.matrix-side').textContent, 'Nothing matches the search and filters.');
  });

  test('groups with their counts and folds; rows with their marks and tooltips', () => {
    show();
    const groups = all('tr.group-row');
    assert.deepEqual(
      groups.map((row) => texts(row.children)),
      [
        ['▾ Pages 3', '1', '0', '0'],
        ['▾ Microflows 2', '1', '1', '0'],
      ],
    );
    assert.equal(groups[1].children[2].getAttribute('title'), 'Admin may use 1 of these 2');
    assert.ok(rowOf('Sales.Print').classList.contains('excluded') && rowOf('Sales.Print').classList.contains('no-access'));
    assert.ok(!rowOf('Sales.Secret').classList.contains('no-access'), 'unknown is not the same as nobody');
    assert.equal(rowOf('Sales.Secret').querySelector('.warning-sign')!.getAttribute('title'), 'Could not read who may use it: unreadable');
    assert.deepEqual(boxes('Sales.ACT_Submit').map((box) => [box.checked, box.getAttribute('aria-label')]), [
      [true, 'User may run ACT_Submit'],
      [true, 'Admin may run ACT_Submit'],
      [false, 'Viewer may run ACT_Submit'],
    ]);
    assert.ok(boxes('Sales.Home').every((box) => box.disabled));
    assert.equal(rowOf('Sales.Home').querySelector('label.check')!.getAttribute('title'), 'Turn on Edit to change this');

    (groups[0].querySelector('button.fold') as HTMLElement).click();
    assert.deepEqual(texts(all('tr.group-row button.fold')), ['▸ Pages', '▾ Microflows']);
    assert.deepEqual(texts(all('tr.document-row .document-link')), ['ACT_Submit', 'SUB_Total']);
    (all('#kinds [data-kind]').find((toggle) => toggle.dataset.kind === 'microflow') as HTMLElement).click();
    assert.deepEqual(texts(all('tr.group-row button.fold')), ['▸ Pages']);
  });

  test('a grant shows at once and waits; a refusal undoes it with the message, an answer replaces the document', () => {
    show({ editing: true });
    assert.equal($('#editing').hidden, false);
    assert.ok(page.document.body.classList.contains('editing'));
    assert.ok(boxes('Sales.Secret').every((box) => box.disabled), 'roles that could not be read cannot be changed');
    const [, admin, viewer] = boxes('Sales.Home');
    change(viewer);
    change(admin);
    assert.deepEqual(posted('grant'), [
      { type: 'grant', name: 'Sales.Home', role: 'Sales.Viewer', on: true },
      { type: 'grant', name: 'Sales.Home', role: 'Sales.Admin', on: true },
    ]);
    assert.deepEqual(boxes('Sales.Home').map((box) => [box.checked, box.disabled]), [
      [true, false],
      [true, true],
      [true, true],
    ]);
    assert.ok(rowOf('Sales.Home').querySelectorAll('td.pending').length === 2);

    view.handle({ type: 'changeFailed', name: 'Sales.Home', role: 'Sales.Viewer', message: 'the project is locked' });
    assert.equal($('#status').textContent, 'Could not change access to Sales.Home: the project is locked');
    assert.deepEqual(boxes('Sales.Home').map((box) => [box.checked, box.disabled]), [
      [true, false],
      [true, true],
      [false, false],
    ]);
    view.handle({ type: 'changed', document: doc('Sales', 'Home', 'page', ['Sales.User', 'Sales.Admin']) });
    assert.deepEqual(boxes('Sales.Home').map((box) => [box.checked, box.disabled]), [
      [true, false],
      [true, false],
      [false, false],
    ]);
    view.handle({ type: 'editing', on: false });
    assert.ok(boxes('Sales.Home').every((box) => box.disabled));
    assert.equal($('#edit').getAttribute('aria-pressed'), 'false');
  });

  test('ArrowDown in the module list goes to the next module, Edit and Stop editing ask the host', () => {
    show({ editing: true });
    const first = $('.module-item.selected');
    first.focus();
    key(first, 'ArrowDown');
    assert.equal($('.module-item.selected').dataset.module, 'Customers');
    assert.equal(page.document.activeElement, $('.module-item.selected'));
    key($('#search'), 'ArrowDown');
    assert.equal($('.module-item.selected').dataset.module, 'Customers', 'not from the search');
    $('#edit').click();
    $('#stop-editing').click();
    assert.deepEqual(posted('edit'), [
      { type: 'edit', on: false },
      { type: 'edit', on: false },
    ]);
  });
});

describe('entity access', () => {
  const entityMode = (overrides: Record<string, unknown> = {}) => {
    show(overrides);
    $('#show-entities').click();
  };
  const headTexts = () => texts(all('.entity-table thead th'));
  const rowCells = (title: string) => {
    const row = all('.entity-table tbody tr').find((tr) => tr.querySelector('th')?.textContent === title)!;
    return [...row.querySelectorAll('td')];
  };

  test('the list: modules with entities, squares per role with their tooltips, the chosen entity', () => {
    entityMode();
    assert.equal($('#kinds').hidden, true);
    assert.equal($('#excluded-label').hidden, true);
    assert.equal($('#role').title, 'Only entities with a rule for this role');
    assert.deepEqual(texts(all('#role optgroup')).length, 3);
    assert.deepEqual(texts(all('.module-head')), ['Sales 3Squares: User, Admin, Viewer']);
    assert.deepEqual(texts(all('.entity-item')), ['Order 2 rules', 'Payment no rules', 'Invoice 1 rule']);
    const squares = all('.entity-item')[0].querySelectorAll('.role-chip');
    assert.deepEqual([...squares].map((square) => [square.className, square.getAttribute('title')]), [
      ['role-chip write', 'User: read, write'],
      ['role-chip write', 'Admin: read, write'],
      ['role-chip read xpath', 'Viewer: read, only where an XPath allows'],
    ]);
    assert.ok(all('.entity-item')[1].classList.contains('no-access'));
    assert.equal($('.entity-detail h2').textContent, 'Order');
    assert.equal($('.entity-detail p.dim').textContent, 'Sales.Order · 2 access rules');
    assert.equal($('#count').textContent, '3 entities');

    all('.entity-item')[1].click();
    assert.equal(
      $('.entity-detail .note').textContent,
      'No role may create, read, change or delete this entity, except from microflows that do not apply entity access.',
    );
    $<HTMLSelectElement>('#role').value = 'Sales.Viewer';
    $('#role').dispatchEvent(new page.window.Event('change', { bubbles: true }));
    assert.deepEqual(texts(all('.entity-item')), ['Order 2 rules', 'Invoice 1 rule']);
    assert.equal($('.entity-detail h2').textContent, 'Order', 'the chosen one no longer passes: the first that does');
    key(page.document.body, 'ArrowDown');
    assert.equal($('.entity-detail h2').textContent, 'Invoice');
  });

  test('the rules table: chips, marks, XPaths, new members and members with XPath-only access', () => {
    entityMode();
    assert.deepEqual(headTexts(), ['', 'User', 'Admin', 'Viewer']);
    assert.deepEqual(rowCells('Rules').map((cell) => texts(cell.querySelectorAll('.rule-chip'))), [['A'], ['A'], ['B']]);
    const chip = rowCells('Rules')[0].querySelector('.rule-chip')!;
    assert.equal(chip.getAttribute('title'), 'Rule A: User, Admin · read, write · every object · new members: None');
    chip.dispatchEvent(new page.window.MouseEvent('mouseenter'));
    assert.equal(all('.rule-chip.lit').length, 4, 'both chips in the rules row and both in the XPath row');
    assert.deepEqual(texts(all('th.role-head.lit')), ['User', 'Admin']);
    assert.deepEqual(rowCells('Write').map((cell) => cell.querySelector('.mark')!.className), ['mark on write', 'mark on write', 'mark off']);
    assert.deepEqual(texts(rowCells('XPath')), ['A none', 'A none', "B [Status = 'Open']"]);
    assert.deepEqual(texts(rowCells('New members')), ['None', 'None', 'None']);
    assert.deepEqual(texts(rowCells('Total')), ['Read', 'Read', 'Read/write ⓧ']);
    assert.deepEqual(rowCells('Total').map((cell) => cell.className), ['ReadOnly', 'ReadOnly', 'ReadWrite']);
    assert.equal(rowCells('Total')[2].querySelector('.member-access')!.getAttribute('title'), 'Only for the objects an XPath selects');
    assert.deepEqual(texts(rowCells('→ Order_Customer')), ['Read/write', 'Read/write', '–']);
    assert.equal(all('.entity-table .edit-cell').length, 0);
  });

  test('with Edit on: buttons with their words, the shared warning, the reasons, waiting, and a silent cancel', () => {
    entityMode({ editing: true });
    const [userWrite, , viewerWrite] = rowCells('Write').map((cell) => cell.querySelector<HTMLButtonElement>('button.edit-cell')!);
    assert.equal(userWrite.title, 'Take write from User; the rule is shared, so its other roles change too');
    assert.equal(viewerWrite.title, 'Give Viewer write');
    viewerWrite.click();
    assert.deepEqual(posted('entityAccess'), [
      { type: 'entityAccess', entity: 'Sales.Order', roles: ['Sales.Viewer'], xpath: "[Status = 'Open']", steps: [{ grant: true, right: 'write' }], what: 'Give Viewer write' },
    ]);
    const buttons = all<HTMLButtonElement>('.entity-table button.edit-cell');
    assert.ok(buttons.every((button) => button.disabled && button.classList.contains('waiting') && button.title === 'Writing the last change…'));
    view.handle({ type: 'entityChangeFailed', entity: 'Sales.Order', message: '' });
    assert.equal($('#status').hidden, true, 'a cancelled change is undone silently');
    assert.ok(all<HTMLButtonElement>('.entity-table button.edit-cell').every((button) => !button.disabled));

    all('.entity-item')[2].click();
    rowCells('Read')[1].querySelector<HTMLButtonElement>('button.edit-cell')!.click();
    assert.deepEqual(posted('entityAccess')[1], {
      type: 'entityAccess',
      entity: 'Sales.Invoice',
      roles: ['Sales.User', 'Sales.Admin', 'Sales.Viewer'],
      xpath: '',
      steps: [{ grant: false, right: 'all' }],
      what: 'Remove the access rule of Admin',
    });
    view.handle({ type: 'entityChanged', entity: { qualifiedName: 'Sales.Invoice', name: 'Invoice', rules: [] } });
    assert.equal($('.entity-detail p.dim').textContent, 'Sales.Invoice · no access rules');
    assert.ok($('.entity-item.selected').classList.contains('no-access'));
    assert.equal(rowCells('Create')[0].querySelector<HTMLButtonElement>('button.edit-cell')!.title, 'Give User create', 'an entity without rules can get its first');
  });

  test('a role with several rules, or sharing a rule with one that has, cannot be changed here', () => {
    const data = security();
    data.modules[1].entities[0].rules.push(rule(['Sales.Admin'], { delete: true }));
    view.handle({ type: 'security', security: data, module: null, editing: true });
    $('#show-entities').click();
    const [user, admin, viewer] = rowCells('Read').map((cell) => cell.querySelector<HTMLButtonElement>('button.edit-cell')!);
    assert.deepEqual([user.disabled, user.title], [true, 'Admin, which shares this rule, has another rule on this entity too; change them in Studio Pro']);
    assert.deepEqual([admin.disabled, admin.title], [true, 'Admin has several rules on this entity; change them in Studio Pro']);
    assert.deepEqual([viewer.disabled, viewer.title], [false, 'Remove the access rule of Viewer']);
  });
});
