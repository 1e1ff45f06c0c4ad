import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { parseIconText } from '../../src/workbench/base/iconText';
import { highlightRange, matchesAll, queryWords, searchText } from '../../src/workbench/base/quickMatch';

describe('quick-pick matching', () => {
  const matches = (query: string, label: string, description?: string, onDescription = false) =>
    matchesAll(queryWords(query), searchText(label, description, onDescription));
  const cases: Array<[string, string, boolean, string?, boolean?]> = [
    ['omd', 'Open Domain Model', true],
    // Two letters must occur together: "pm" is in order but not adjacent. ("om" would match, inside "dOMain".)
    ['pm', 'Open Domain Model', false],
    ['om', 'Open Domain Model', true],
    ['open model', 'Open Domain Model', true],
    ['  OPEN   ', 'Open Domain Model', true],
    ['', 'anything', true],
    ['cust', '$(symbol-class) Customer', true],
    ['symbol', '$(symbol-class) Customer', false],
    ['pdm', 'Open Domain Model', true],
    ['ldm', 'Open Domain Model', false],
    ['mdo', 'Open Domain Model', false],
    ['sales', 'Customer', false, 'Sales module'],
    ['sales', 'Customer', true, 'Sales module', true],
    ['zap', '$(symbol-class) \\$(zap) name', true],
    ['zap', '$(zap) name', false],
    ['cus sal', 'Customer', true, 'Sales', true],
  ];
  for (const [query, label, expected, description, onDescription] of cases) {
    test(`${JSON.stringify(query)} against ${JSON.stringify(label)}${description ? ` / ${description}` : ''}: ${expected}`, () => {
      assert.equal(matches(query, label, description, onDescription), expected);
    });
  }
});

describe('highlighting', () => {
  const cases: Array<[string, string[], { start: number; end: number } | undefined]> = [
    ['Open Domain Model', ['domain'], { start: 5, end: 11 }],
    ['Open Domain Model', ['model', 'open'], { start: 12, end: 17 }],
    ['Open Domain Model', ['omd'], undefined],
    ['aXa', ['a'], { start: 0, end: 1 }],
    ['Customer', ['zz', 'TOM'.toLowerCase()], { start: 3, end: 6 }],
  ];
  for (const [piece, words, expected] of cases) {
    test(`${piece} with ${words.join(',')}`, () => assert.deepEqual(highlightRange(piece, words), expected));
  }
});

describe('icon marks', () => {
  const cases: Array<[string, ReturnType<typeof parseIconText>]> = [
    ['plain', [{ text: 'plain' }]],
    ['$(sync~spin) Loading', [{ icon: 'sync', spin: true }, { text: ' Loading' }]],
    ['a$(x)b$(y-2)', [{ text: 'a' }, { icon: 'x', spin: false }, { text: 'b' }, { icon: 'y-2', spin: false }]],
    ['$(Capital) $(two words) $() $(x~turn)', [{ text: '$(Capital) $(two words) $() $(x~turn)' }]],
    // A backslash keeps a mark as text, and only one backslash is taken.
    ['\\$(zap) kept', [{ text: '$(zap) kept' }]],
    ['$(bug)\\$(zap~spin) x', [{ icon: 'bug', spin: false }, { text: '$(zap~spin) x' }]],
    ['a\\\\$(bug)', [{ text: 'a\\$(bug)' }]],
    ['', []],
  ];
  for (const [text, pieces] of cases) {
    test(JSON.stringify(text), () => assert.deepEqual(parseIconText(text), pieces));
  }
});
