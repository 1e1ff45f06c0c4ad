import assert from 'node:assert/strict';
import { suite, test } from 'node:test';
import { defaultChoices, readChoices, storedChoices } from '../../../src/views/domainModel/choices';
import { buildFlowTable } from '../../../src/views/domainModel/flowTable';
import { buildGraph, type GraphInput } from '../../../src/views/domainModel/graph';
import { baseLinks, flowLinks } from '../../../src/views/domainModel/links';
import { model, usage } from './fixtures';

function graphOf(changes: Partial<GraphInput> = {}) {
  const input: GraphInput = {
    model,
    usage,
    flows: buildFlowTable(model, usage),
    modules: new Set(['Sales', 'Customers']),
    attributes: true,
    enumerations: false,
    eventHandlers: false,
    microflows: false,
    nanoflows: false,
    ...changes,
  };
  const graph = buildGraph(input);
  return { ...graph, ids: graph.nodes.map((node) => node.id), linkIds: graph.links.map((link) => link.id), node: (id: string) => graph.nodes.find((node) => node.id === id) };
}

suite('links', () => {
  test('base links: per entity its generalization and distinct enumerations, then the associations with their ends', () => {
    const links = baseLinks(model).map((link) => [link.id, link.kind, link.source, link.target, link.label, link.sourceEnd, link.targetEnd, link.both]);
    assert.deepEqual(links, [
      ['uses:Sales.Order:Sales.Status', 'enumeration', 'Sales.Order', 'Sales.Status', '', '', '', false],
      ['extends:Sales.Attachment', 'generalization', 'Sales.Attachment', 'System.FileDocument', '', '', '', false],
      ['association:Sales.Line_Order', 'association', 'Sales.Line', 'Sales.Order', 'Line_Order', '*', '1', false],
      ['association:Sales.Order_Customer', 'association', 'Sales.Order', 'Customers.Customer', 'Order_Customer', '1', '1', true],
      ['association:Sales.Order_Tags', 'association', 'Sales.Order', 'Sales.Line', 'Order_Tags', '*', '*', false],
      ['association:Sales.Order_Previous', 'association', 'Sales.Order', 'Sales.Order', 'Order_Previous', '*', '1', false],
      ['association:Admin.Account_User', 'association', 'Admin.Account', 'System.User', 'Account_User', '*', '1', false],
    ]);
  });

  test('a handler of two events is one link labelled with both, and no use link joins the same pair', () => {
    const links = flowLinks(model, usage, { eventHandlers: true, microflows: true, nanoflows: false });
    assert.deepEqual(
      links.map((link) => [link.id, link.source, link.target, link.label, link.uses]),
      [
        ['handler:Sales.Order:Sales.BCo_Order', 'Sales.Order', 'flow:Sales.BCo_Order', 'before commit, before delete', undefined],
        ['handler:Sales.Order:Sales.ACr_Order', 'Sales.Order', 'flow:Sales.ACr_Order', 'after create', undefined],
        ['use:Sales.ACT_Submit:Sales.Order', 'flow:Sales.ACT_Submit', 'Sales.Order', '', ['parameter', 'commit']],
        ['use:Sales.ACT_Submit:Sales.Line', 'flow:Sales.ACT_Submit', 'Sales.Line', '', ['retrieve']],
      ],
    );
    const withoutHandlers = flowLinks(model, usage, { eventHandlers: false, microflows: true, nanoflows: false });
    assert.ok(withoutHandlers.some((link) => link.id === 'use:Sales.BCo_Order:Sales.Order'), 'without handler links the use is drawn');
  });

  test('the flow table makes up a microflow for a handler the usage lacks, and has them all without usage', () => {
    const table = buildFlowTable(model, usage);
    assert.deepEqual(table.get('flow:Sales.ACr_Order'), { qualifiedName: 'Sales.ACr_Order', module: 'Sales', name: 'ACr_Order', kind: 'microflow', entities: [] });
    assert.equal(table.get('flow:Customers.NAV_Find')?.kind, 'nanoflow');
    assert.deepEqual([...buildFlowTable(model, undefined).keys()], ['flow:Sales.BCo_Order', 'flow:Sales.ACr_Order']);
  });
});

suite('the graph', () => {
  test('nodes of the chosen modules with their rows; a linked node of a module that is off is a stub without rows', () => {
    const graph = graphOf();
    assert.deepEqual(graph.ids, ['Sales.Order', 'Sales.Line', 'Sales.Filter', 'Sales.Attachment', 'Customers.Customer', 'Customers.Note', 'System.FileDocument']);
    assert.deepEqual(graph.node('Sales.Order')?.rows[1], { name: 'Status', type: 'Status', required: true }, "an enumeration's short name as type");
    assert.deepEqual(graph.node('System.FileDocument'), { id: 'System.FileDocument', module: 'System', name: 'FileDocument', kind: 'persistent', stub: true, rows: [] });
    assert.ok(!graph.ids.includes('Admin.Account') && !graph.ids.includes('System.User'), 'links between modules that are off are not drawn');
    assert.ok(!graph.linkIds.includes('uses:Sales.Order:Sales.Status'), 'no enumeration link while enumerations are off');
    assert.deepEqual(graphOf({ attributes: false }).nodes.filter((node) => node.rows.length), []);
  });

  test('enumerations are nodes with their values when switched on', () => {
    const graph = graphOf({ enumerations: true });
    assert.deepEqual(graph.node('Sales.Status')?.rows, [
      { name: 'Draft', type: '', required: false },
      { name: 'Done', type: '', required: false },
    ]);
    assert.ok(graph.linkIds.includes('uses:Sales.Order:Sales.Status'));
    assert.ok(!graph.ids.includes('Codes.Country'), 'Codes is not chosen');
  });

  test('flows appear only through their links, whatever their module', () => {
    assert.ok(!graphOf().ids.some((id) => id.startsWith('flow:')));
    const graph = graphOf({ eventHandlers: true, nanoflows: true });
    assert.deepEqual(graph.ids.filter((id) => id.startsWith('flow:')), ['flow:Sales.BCo_Order', 'flow:Sales.ACr_Order', 'flow:Customers.NAV_Find']);
    assert.equal(graph.node('flow:Customers.NAV_Find')?.kind, 'nanoflow');
    assert.equal(graph.node('flow:Sales.BCo_Order')?.stub, false);
    const off = graphOf({ modules: new Set(['Customers']), nanoflows: true });
    assert.deepEqual(off.ids, ['Sales.Order', 'Customers.Customer', 'Customers.Note', 'flow:Customers.NAV_Find'], 'in node order');
  });

  test('a focus shows it and its neighbours, stubs included, and only the links among them', () => {
    const graph = graphOf({ focus: 'Customers.Customer', modules: new Set(['Customers']) });
    assert.deepEqual(graph.ids, ['Sales.Order', 'Customers.Customer']);
    assert.equal(graph.node('Sales.Order')?.stub, true);
    assert.deepEqual(graph.linkIds, ['association:Sales.Order_Customer', 'association:Sales.Order_Previous'], 'every link among the shown nodes');
    const self = graphOf({ focus: 'Sales.Order' });
    assert.ok(self.linkIds.includes('association:Sales.Order_Previous') && self.linkIds.includes('association:Sales.Order_Tags'));
    assert.deepEqual(graphOf({ focus: 'Sales.Unknown' }).ids, graphOf().ids, 'a focus that is no node is none');
  });
});

suite('choices', () => {
  test('a new panel chooses the own modules; stored choices fill in what they lack and go back as a list', () => {
    const defaults = defaultChoices(model);
    assert.deepEqual([...defaults.modules], ['Sales', 'Customers', 'Codes']);
    const read = readChoices({ modules: ['Admin', 7], layout: 'graph', microflows: true, legend: 'yes' }, model);
    assert.deepEqual(storedChoices(read), {
      modules: ['Admin'],
      attributes: true,
      enumerations: false,
      eventHandlers: false,
      microflows: true,
      nanoflows: false,
      layout: 'graph',
      legend: true,
      move: false,
    });
    assert.deepEqual(storedChoices(readChoices(null, model)), storedChoices(defaults));
  });
});
