import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { explorerErrorRows, projectContentRows, sentences, type TreeAnswer } from '../../src/extension/appExplorer/explorerRows';
import { DOCUMENT_KINDS, nodeKind } from '../../src/extension/appExplorer/nodeKinds';
import { searchEntries, searchLabel } from '../../src/extension/appExplorer/searchEntries';
import { KORVANE_INSTALL_URL } from '../../src/extension/links';
import { failureRecord, KorvaneMissingError } from '../../src/extension/qapRunner';
import type { Row } from '../../src/extension/rows';
import { parseIconText } from '../../src/workbench/base/iconText';

const project = { fsPath: '/p/App.mpr' };

const tree: TreeAnswer = {
  modules: [
    { name: 'Atlas_Core', origin: 'marketplace', source: 'Marketplace 3.0', children: [] },
    {
      name: 'Sales',
      origin: 'own',
      children: [
        {
          type: 'domainmodel',
          name: 'Domain model',
          qualifiedName: 'Sales',
          children: [{ type: 'entity', name: 'Order', qualifiedName: 'Sales.Order', children: [] }],
        },
        {
          type: 'folder',
          name: 'Orders',
          children: [
            { type: 'microflow', name: 'ACT_Save', qualifiedName: 'Sales.ACT_Save', children: [] },
            { type: 'workflow', name: 'WF_Approve', qualifiedName: 'Sales.WF_Approve', children: [] },
            { type: 'rule', name: 'R_Check', qualifiedName: 'Sales.R_Check', children: [] },
          ],
        },
        { type: 'page', name: 'Order_Edit', qualifiedName: 'Sales.Order_Edit', children: [] },
      ],
    },
    { name: 'System', origin: 'system', children: [] },
    { name: 'Administration', origin: 'marketplace', children: [] },
    { name: 'Customers', origin: 'own', children: [] },
  ],
};

async function kids(row: Row): Promise<readonly Row[]> {
  return row.children ? row.children() : [];
}

function find(rows: readonly Row[], label: string): Row {
  const row = rows.find((candidate) => candidate.label === label);
  assert.ok(row, `no row ${label} among ${rows.map((r) => r.label).join(', ')}`);
  return row;
}

describe('App Explorer rows of a project', () => {
  test('app security, own modules, the Marketplace group, then system modules', async () => {
    const rows = projectContentRows(project, tree);
    assert.deepEqual(
      rows.map((row) => row.label),
      ['App security', 'Sales', 'Customers', 'Marketplace modules', 'System'],
    );
    const appSecurity = rows[0];
    assert.deepEqual([appSecurity.icon, appSecurity.color, appSecurity.state], ['shield', 'charts.red', 0]);
    assert.deepEqual(appSecurity.command, { command: 'qap.openAppSecurity', arguments: [project] });
    const marketplace = find(rows, 'Marketplace modules');
    assert.deepEqual([marketplace.icon, marketplace.state], ['library', 1]);
    assert.deepEqual((await kids(marketplace)).map((row) => [row.label, row.tooltip]), [
      ['Atlas_Core', 'Atlas_Core (Marketplace 3.0)'],
      ['Administration', 'Administration'],
    ]);
  });

  test('a project without Marketplace modules has no such row', () => {
    const rows = projectContentRows(project, { modules: [{ name: 'Sales', origin: 'own', children: [] }] });
    assert.deepEqual(rows.map((row) => row.label), ['App security', 'Sales']);
  });

  test('a system module without documents is not expandable; an own one still has its security row', async () => {
    const rows = projectContentRows(project, tree);
    const system = find(rows, 'System');
    assert.equal(system.state, 0);
    assert.equal(system.children, undefined);
    const customers = find(rows, 'Customers');
    assert.equal(customers.state, 1);
    const security = (await kids(customers))[0];
    assert.equal(security.label, 'Security');
    assert.equal(security.tooltip, 'Which module roles of Customers may open its pages, run its flows and use its entities');
    assert.deepEqual(security.command, { command: 'qap.openSecurity', arguments: [project, 'Customers'] });
  });

  test('node rows: icons, colours, tooltips and open commands by kind', async () => {
    const sales = find(projectContentRows(project, tree), 'Sales');
    const children = await kids(sales);
    assert.deepEqual(children.map((row) => row.label), ['Security', 'Domain model', 'Orders', 'Order_Edit']);
    const domainModel = find(children, 'Domain model');
    assert.deepEqual([domainModel.icon, domainModel.color, domainModel.tooltip, domainModel.state], ['type-hierarchy', 'charts.blue', 'Domain model Sales', 1]);
    assert.deepEqual(domainModel.command, { command: 'qap.openDomainModel', arguments: [project, 'Sales', 'domainmodel'] });
    const folder = find(children, 'Orders');
    assert.deepEqual([folder.icon, folder.color, folder.tooltip, folder.command], ['folder', 'charts.yellow', 'Orders', undefined]);
    const [flow, workflow, other] = await kids(folder);
    assert.deepEqual([flow.icon, flow.color, flow.tooltip, flow.state], ['server-process', 'charts.purple', 'Microflow Sales.ACT_Save', 0]);
    assert.deepEqual(flow.command, { command: 'qap.openMicroflow', arguments: [project, 'Sales.ACT_Save', 'microflow'] });
    assert.deepEqual([workflow.icon, workflow.command], ['git-merge', undefined]);
    assert.deepEqual([other.icon, other.color, other.tooltip, other.command], ['file', undefined, 'rule Sales.R_Check', undefined]);
  });

  test('the kind table', () => {
    assert.deepEqual(nodeKind('constant'), { icon: 'symbol-constant', label: 'Constant', open: 'qap.openDocument' });
    assert.deepEqual(nodeKind('odataservice'), { icon: 'cloud-upload', label: 'Published OData service', color: 'orange' });
    assert.deepEqual(nodeKind('toString'), { icon: 'file', label: 'toString' });
    assert.deepEqual(DOCUMENT_KINDS, [
      'constant',
      'javaaction',
      'javascriptaction',
      'jsonstructure',
      'importmapping',
      'exportmapping',
      'scheduledevent',
      'queue',
      'publishedrestservice',
    ]);
  });
});

describe('App Explorer error rows', () => {
  test('a message cut into sentences, without a link', async () => {
    const rows = explorerErrorRows({ type: 'error', message: 'qap did not return valid JSON. Is it up to date?' });
    assert.deepEqual(rows.map((row) => [row.label, row.icon, row.state]), [
      ['Could not read the project', 'error', 2],
      ['Try again', 'refresh', 0],
    ]);
    assert.deepEqual(rows[1].command, { command: 'qap.refreshExplorer' });
    assert.deepEqual((await kids(rows[0])).map((row) => [row.label, row.tooltip]), [
      ['qap did not return valid JSON.', 'qap did not return valid JSON. Is it up to date?'],
      ['Is it up to date?', 'qap did not return valid JSON. Is it up to date?'],
    ]);
  });

  test('korvane missing: sentences and the link row', async () => {
    const rows = explorerErrorRows(failureRecord(new KorvaneMissingError('korvane was not found')));
    assert.deepEqual(rows.map((row) => row.label), ['Could not read the project', 'How to install korvane', 'Try again']);
    assert.deepEqual([rows[1].icon, rows[1].command], ['link-external', { command: 'vscode.open', arguments: [KORVANE_INSTALL_URL] }]);
    assert.equal((await kids(rows[0])).length, 3);
  });

  const cuts: Array<[string, string[]]> = [
    ['One. Two.\nThree', ['One.', 'Two.', 'Three']],
    ['Version 1.2 is old.  Update it.', ['Version 1.2 is old.', 'Update it.']],
    ['\n\nLine one\r\n\r\nLine two.', ['Line one', 'Line two.']],
    ['no full stop', ['no full stop']],
  ];
  for (const [message, expected] of cuts) {
    test(`sentences of ${JSON.stringify(message)}`, () => assert.deepEqual(sentences(message), expected));
  }
});

describe('search entries', () => {
  const entities = [
    { name: 'Order', qualifiedName: 'Sales.Order', module: 'Sales' },
    { name: 'Customer', qualifiedName: 'Customers.Customer', module: 'Customers' },
  ];

  test('openable nodes with their container paths, then the entities, each once', () => {
    const found = searchEntries(tree, entities);
    assert.deepEqual(
      found.map((entry) => [entry.name, entry.description, entry.qualifiedName, entry.open]),
      [
        ['Sales domain model', 'Domain model · Sales', 'Sales', 'qap.openDomainModel'],
        ['Order', 'Entity · Sales', 'Sales.Order', 'qap.openDomainModel'],
        ['ACT_Save', 'Microflow · Sales/Orders', 'Sales.ACT_Save', 'qap.openMicroflow'],
        ['Order_Edit', 'Page · Sales', 'Sales.Order_Edit', 'qap.openPage'],
        ['Customer', 'Entity · Customers', 'Customers.Customer', 'qap.openDomainModel'],
      ],
    );
    assert.equal(searchLabel(found[2]), '$(server-process) ACT_Save');
    assert.equal(searchLabel(found[4]), '$(symbol-class) Customer');
  });

  test('a name that holds icon marks keeps them as text: only the kind draws an icon', () => {
    const [entry] = searchEntries(tree, [{ name: '$(zap) \\$(bug) $(x~spin)', qualifiedName: 'Sales.Odd', module: 'Sales' }]).slice(-1);
    const label = searchLabel(entry);
    assert.equal(label, '$(symbol-class) \\$(zap) \\\\$(bug) \\$(x~spin)');
    assert.deepEqual(parseIconText(label), [{ icon: 'symbol-class', spin: false }, { text: ' $(zap) \\$(bug) $(x~spin)' }]);
  });

  test('without a domain model the tree entries stand alone', () => {
    assert.deepEqual(
      searchEntries(tree).map((entry) => entry.name),
      ['Sales domain model', 'Order', 'ACT_Save', 'Order_Edit'],
    );
  });
});
