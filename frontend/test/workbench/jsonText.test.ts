import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { parseJsonInSlices } from '../../src/common/jsonInSlices';
import { writeJsonInSlices } from '../../src/workbench/base/jsonText';
import { Uri } from '../../src/workbench/base/uri';

/** Every slice as short as can be: each gives the thread back after one chunk. */
const inSlices = (value: unknown) => writeJsonInSlices(value, { budget: 0, pause: () => Promise.resolve() });

describe('JSON written in slices', () => {
  const cases: Array<[string, unknown]> = [
    ['a parsed answer', JSON.parse('{"schemaVersion":1,"entities":[{"name":"Order","attributes":[{"name":"Total","required":true}]}],"none":null,"n":-1.5e3}')],
    ['a Uri, a date and a toJSON', { project: Uri.file('/p/App.mpr'), at: new Date(0), own: { toJSON: () => 'x' } }],
    ['what JSON leaves out or writes as null', { when: undefined, run: () => 1, list: [1, , undefined, () => 2, Number.NaN, -0, Infinity] }],
    ['texts that need escapes', { 'quote "': 'back\\slash\n\u0001\u2028é', '': '' }],
    ['a record without a prototype, a map', Object.assign(Object.create(null), { a: [1, 'x'], map: new Map([[1, 2]]) })],
    ['plain values', ['text', 0, false, null, []]],
  ];

  test('gives what JSON.stringify gives, at once when small', () => {
    for (const [name, value] of cases) assert.deepEqual(writeJsonInSlices(value), { done: true, text: JSON.stringify(value) }, name);
    assert.deepEqual(writeJsonInSlices(undefined), { done: true, text: undefined });
  });

  test('a large value comes in later slices, the same text', async () => {
    const model = { type: 'model', model: { entities: Array.from({ length: 3000 }, (_, i) => ({ name: `Entity${i}`, attributes: [{ name: 'Name', type: 'String', documentation: 'x'.repeat(i % 50) }] })) } };
    const written = inSlices(model);
    assert.equal(written.done, false);
    assert.equal(await written.text, JSON.stringify(model));
  });

  test('refuses what JSON.stringify refuses: in the first slice at once, later as a rejection', async () => {
    const cyclic: Record<string, unknown> = { name: 'loop' };
    cyclic.self = cyclic;
    assert.throws(() => writeJsonInSlices(cyclic), TypeError);
    assert.throws(() => writeJsonInSlices({ n: 1n }), TypeError);
    const late: Record<string, unknown> = { filler: 'x'.repeat(64 * 1024) };
    late.self = late;
    const written = inSlices(late);
    assert.equal(written.done, false);
    await assert.rejects(written.done ? Promise.resolve() : written.text, TypeError);
  });

  test('a value read with its text kept is written as that text, in whatever message holds it', async () => {
    // Spaces and escapes that JSON.stringify would write otherwise: the kept text goes as it came.
    const answer = `{ "schemaVersion": 1, "entities": [${Array.from({ length: 2000 }, (_, i) => `{"name": "E\\u00e9${i}", "doc": "\\"<b>\\""}`).join(', ')}] }`;
    const model = await parseJsonInSlices(answer, { keepText: true });
    const usageText = `[${'{"flow":"M.F","entity":"M.E"},'.repeat(3000)}{}]`;
    const usage = await parseJsonInSlices(usageText, { keepText: true });
    const messages: Array<[unknown, string[]]> = [
      [{ type: 'model', model, choices: { legend: true, modules: ['M'] }, width: 300, note: '\u0000kept-0' }, [answer]],
      [model, [answer]],
      [[model, usage, 'text', model], [answer, usageText]],
      [{ type: 'usage', usage, problem: null }, [usageText]],
    ];
    for (const [message, kept] of messages) {
      const written = writeJsonInSlices(message);
      assert.equal(written.done, false, 'a message with a kept text crosses as text');
      const text = await written.text;
      assert.deepEqual(JSON.parse(text), JSON.parse(JSON.stringify(message)));
      for (const one of kept) assert.ok(text.includes(one), 'the kept text itself');
    }
    // Read without keeping, or small: written out as before.
    const unkept = await parseJsonInSlices(answer);
    assert.equal(await (writeJsonInSlices({ model: unkept }) as { text: Promise<string> }).text, JSON.stringify({ model: unkept }));
    const small = await parseJsonInSlices('{"a":1}', { keepText: true });
    assert.deepEqual(writeJsonInSlices({ small }), { done: true, text: '{"small":{"a":1}}' });
  });
});

