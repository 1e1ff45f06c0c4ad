import assert from 'node:assert/strict';
import { suite, test } from 'node:test';
import { parseJsonInSlices } from '../../src/common/jsonInSlices';

/** With pieces of one character, the reader itself walks every container of the text. */
const walked = (text: string) => parseJsonInSlices(text, { piece: 1 });

suite('JSON read in slices', () => {
  test('gives what JSON.parse gives, down to every container', async () => {
    const texts = [
      '{"a":1,"b":[true,false,null],"c":{"d":"e"}}',
      ' \t\n\r[ 1 , -2.5e3 , "x" , [ ] , { } ] \n',
      '{"s":"quote \\" and backslash \\\\","\\"k\\\\":"\\u00e9\\n"}',
      '{"ends with backslash\\\\":["\\\\","\\\\\\"",""]}',
      '{"a":1,"a":2,"b":3}',
      '{"2":"two","1":"one","x":"x"}',
      '[[[[["deep"]]]],{"":{"":[]}}]',
      '"a string"',
      '12',
    ];
    for (const text of texts) assert.deepEqual(await walked(text), JSON.parse(text), text);
  });

  test('a member named __proto__ stays an own member, as JSON.parse makes it', async () => {
    const value = (await walked('{"__proto__":{"polluted":true},"x":1}')) as Record<string, unknown>;
    assert.equal(Object.getPrototypeOf(value), Object.prototype);
    assert.deepEqual(Object.keys(value), ['__proto__', 'x']);
    assert.equal(({} as Record<string, unknown>).polluted, undefined);
    assert.deepEqual(Object.getOwnPropertyDescriptor(value, '__proto__')?.value, { polluted: true });
  });

  test('refuses what JSON.parse refuses', async () => {
    const texts = [
      '',
      '{"a":1,}',
      '[1,]',
      '[,1]',
      '{"a" 1}',
      '{a:1}',
      '[1 2]',
      '[1}',
      '{"a":[1,2}]',
      '["unterminated]',
      '[1,2',
      '{"a":1} x',
      '\ufeff[1]',
      '[1,\u00a02]',
      '["bad \\x escape"]',
      '[01]',
      '[tru]',
      '{"a":1}{"b":2}',
    ];
    for (const text of texts) {
      assert.throws(() => JSON.parse(text), SyntaxError, `JSON.parse takes ${text}`);
      await assert.rejects(walked(text), SyntaxError, text);
    }
  });

  test('a large text comes back whole, the thread given back between slices', async () => {
    const entities = Array.from({ length: 4000 }, (_, i) => ({
      qualifiedName: `Module${i % 80}.Entity${i}`,
      documentation: `Line one\nline "two" \\ ${'é'.repeat(i % 7)}`,
      attributes: Array.from({ length: 6 }, (_, j) => ({ name: `Attribute${j}`, type: j % 2 ? 'String' : 'Integer', required: j === 0 })),
    }));
    const text = JSON.stringify({ schemaVersion: 1, entities, modules: [{ name: 'M', entities: entities.slice(0, 500) }] }, null, 1);
    let pauses = 0;
    const value = await parseJsonInSlices(text, { budget: 1, pause: () => (pauses++, Promise.resolve()) });
    assert.deepEqual(value, JSON.parse(text));
    assert.ok(pauses > 3, `${pauses} pauses`);
  });
});
