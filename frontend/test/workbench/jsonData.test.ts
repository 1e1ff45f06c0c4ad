import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { isJsonData } from '../../src/workbench/base/jsonData';
import { Uri } from '../../src/workbench/base/uri';

describe('what is JSON data already', () => {
  test('a parsed answer is, whatever its depth', () => {
    const answer = JSON.parse('{"schemaVersion":1,"entities":[{"name":"Order","attributes":[{"name":"Total","required":true}]}],"none":null,"n":-1.5e3}');
    assert.equal(isJsonData(answer), true);
    assert.equal(isJsonData(Object.assign(Object.create(null), { a: [1, 'x'] })), true);
    for (const value of ['text', 0, false, null, []]) assert.equal(isJsonData(value), true, String(value));
  });

  test('anything JSON would write differently, leave out or refuse is not', () => {
    const shared = { name: 'twice' };
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    const cases: Array<[string, unknown]> = [
      ['a Uri', { project: Uri.file('/p/App.mpr') }],
      ['an undefined member', { when: undefined }],
      ['a hole', [1, , 3]],
      ['not finite', [Number.NaN]],
      ['minus zero', { x: -0 }],
      ['a date', { at: new Date(0) }],
      ['a toJSON', { toJSON: () => 'x' }],
      ['a function', { run: () => 1 }],
      ['a big integer', [1n]],
      ['a map', { map: new Map() }],
      ['one object twice', { a: shared, b: [shared] }],
      ['a cycle', cyclic],
      ['undefined itself', undefined],
    ];
    for (const [name, value] of cases) assert.equal(isJsonData(value), false, name);
  });
});
