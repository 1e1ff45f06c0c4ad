import assert from 'node:assert/strict';
import { suite, test } from 'node:test';
import { readDomainModel, readDomainModelInSlices, readUsage, readUsageInSlices } from '../../../src/views/domainModel/documents';
import { MODEL_DOCUMENT, USAGE_DOCUMENT } from './fixtures';

suite('the documents read in slices', () => {
  test('gives what reading at once gives, surprising records left out alike, however many', async () => {
    const many = Array.from({ length: 20000 }, (_, i) => ({ qualifiedName: `M${i % 40}.E${i}`, attributes: [{ name: 'Name', type: 'String' }, { type: 'no name' }] }));
    const documents = [
      MODEL_DOCUMENT,
      { ...MODEL_DOCUMENT, entities: [...MODEL_DOCUMENT.entities, null, 'text', { name: 'no qualified name' }, ...many], associations: [{ qualifiedName: 'A.x', from: 'A.B' }] },
      null,
      { modules: 'not a list' },
    ];
    for (const document of documents) assert.deepEqual(await readDomainModelInSlices(document), readDomainModel(document));
  });

  test('the usage too', async () => {
    const documents = [USAGE_DOCUMENT, { flows: [...USAGE_DOCUMENT.flows, 7, { kind: 'nanoflow' }], failed: ['Sales.ACT_Broken', 3] }, undefined];
    for (const document of documents) assert.deepEqual(await readUsageInSlices(document), readUsage(document));
  });
});
