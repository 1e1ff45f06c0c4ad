import assert from 'node:assert/strict';
import { suite, test } from 'node:test';
import { readDomainModel } from '../../../src/views/domainModel/documents';
import { buildFlowTable } from '../../../src/views/domainModel/flowTable';
import { search } from '../../../src/views/domainModel/side/search';
import { model, usage } from './fixtures';

const entity = (module: string, name: string, attributes: string[] = []) => ({
  qualifiedName: `${module}.${name}`,
  module,
  name,
  kind: 'persistent',
  attributes: attributes.map((attribute) => ({ name: attribute, type: 'String' })),
});

suite('search', () => {
  test('prefix, then contained, then in the qualified name, then attributes only, with the first two hits', () => {
    const document = readDomainModel({
      modules: [{ name: 'Shop', origin: 'own' }, { name: 'Custody', origin: 'own' }],
      entities: [
        entity('Shop', 'Order', ['CustomerName', 'CustomerEmail', 'CustomsCode']),
        entity('Custody', 'Box'),
        entity('Shop', 'OldCustomer'),
        entity('Shop', 'Customer'),
        entity('Shop', 'Invoice', ['Total']),
      ],
    });
    const results = search('  CUST ', document, new Map());
    assert.deepEqual(
      results.map((result) => [result.name, result.rank, result.detail]),
      [
        ['Customer', 0, 'Shop'],
        ['OldCustomer', 1, 'Shop'],
        ['Box', 2, 'Custody'],
        ['Order', 3, 'Shop · CustomerName, CustomerEmail'],
      ],
    );
  });

  test('flows are found by name with their kind; enumerations by their values; empty text finds nothing', () => {
    const flows = buildFlowTable(model, usage);
    assert.deepEqual(
      search('find', model, flows).map((result) => [result.id, result.detail]),
      [['flow:Customers.NAV_Find', 'Customers · nanoflow']],
    );
    assert.deepEqual(
      search('draft', model, flows).map((result) => [result.id, result.detail]),
      [['Sales.Status', 'Sales · Draft']],
    );
    assert.deepEqual(search('  ', model, flows), []);
    assert.deepEqual(search('order', undefined, flows), []);
  });

  test('at most 30 results', () => {
    const document = readDomainModel({ entities: Array.from({ length: 40 }, (_, i) => entity('M', `Thing${String(i).padStart(2, '0')}`)) });
    const results = search('thing', document, new Map());
    assert.equal(results.length, 30);
    assert.equal(results[29].name, 'Thing29');
  });
});
