import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { evaluateWhen } from '../../src/workbench/base/when';
import { scanWhen } from '../../src/workbench/base/whenScanner';

describe('scanWhen', () => {
  test('takes the first token kind that matches and skips what starts none', () => {
    assert.deepEqual(
      scanWhen("!a== 'x y'&&(b||c) = & | d!=e '"),
      [
        { kind: 'operator', text: '!' },
        { kind: 'word', text: 'a' },
        { kind: 'operator', text: '==' },
        { kind: 'quoted', text: 'x y' },
        { kind: 'operator', text: '&&' },
        { kind: 'operator', text: '(' },
        { kind: 'word', text: 'b' },
        { kind: 'operator', text: '||' },
        { kind: 'word', text: 'c' },
        { kind: 'operator', text: ')' },
        { kind: 'word', text: 'd' },
        { kind: 'operator', text: '!=' },
        { kind: 'word', text: 'e' },
      ],
    );
  });
});

describe('evaluateWhen', () => {
  const cases: Array<[string | undefined, Record<string, unknown>, boolean]> = [
    // the documented examples
    ['view == qap.explorer', { view: 'qap.explorer' }, true],
    ['view == qap.explorer', { view: 'qap.portal' }, false],
    ['!qap.loggedIn', {}, true],
    ['!qap.loggedIn', { 'qap.loggedIn': true }, false],
    ['resourceExtname == .mpr', {}, false],
    ['false', { false: true }, false],
    ['true', {}, true],
    // missing or empty clauses
    [undefined, {}, true],
    ['', {}, true],
    // precedence and evaluation of every primary
    ['a || b && c', { a: true, b: false, c: false }, true],
    ['a && b || c', { a: false, b: true, c: true }, true],
    ['(a || b) && c', { a: true, c: false }, false],
    ['!a == b', { a: 'x', b: 'x' }, false],
    ['!a == b', { a: 'x', b: 'y' }, true],
    ['!!a', { a: 'text' }, true],
    // comparisons as texts
    ['x == 1', { x: 1 }, true],
    ['x == 1', { x: '1' }, true],
    ['x == 01', { x: '01' }, true],
    ['x == 1', { x: '01' }, false],
    ['x != 1', { x: '01' }, true],
    ['x == true', { x: true }, true],
    ['x == Qap', { x: 'qap' }, false],
    ["x == 'a b'", { x: 'a b' }, true],
    ['missing == ""', {}, false],
    ["missing == ''", {}, true],
    ['x ==', { x: '' }, true],
    ['x ==', { x: 'y' }, false],
    // a right operand that names a set key is replaced by its value
    ['a == b', { a: 'same', b: 'same' }, true],
    ['a == b', { a: 'b' }, true],
    ['a == b', { a: 'b', b: 'other' }, false],
    // operands standing alone
    ['n', { n: 0 }, false],
    ['n', { n: 2 }, true],
    ['n', { n: -1.5 }, true],
    ['s', { s: '' }, false],
    ['s', { s: 'x' }, true],
    ['o', { o: {} }, false],
    ['0', {}, false],
    ['-1.5', {}, true],
    ["'text'", {}, true],
    ["''", {}, false],
    ['constructor', {}, false],
    // malformed clauses never fail
    ['(a', { a: true }, true],
    ['(a || b', { b: true }, true],
    ['a)', { a: true }, true],
    ['a b', { a: true, b: false }, true],
    ['!', {}, true],
    ['a &&', { a: true }, false],
    ['a ||', { a: true }, true],
    ['&& a', { a: true }, false],
    ['|| a', { a: true }, true],
    ['a = b', { a: true }, true],
    ["a == 'unclosed", { a: 'unclosed' }, true],
    ['   ', {}, false],
    // the manifest's webview clauses
    ["webviewId == 'qap.flow' && (webviewSection == 'step') && qapCalls", { webviewId: 'qap.flow', webviewSection: 'step' }, false],
    ["webviewId == 'qap.flow' && (webviewSection == 'step') && qapCalls", { webviewId: 'qap.flow', webviewSection: 'step', qapCalls: true }, true],
    [
      "webviewId == 'qap.domainModel' && (webviewSection == 'entity' || webviewSection == 'enumeration' || webviewSection == 'flowBox') && !qapFocused",
      { webviewId: 'qap.domainModel', webviewSection: 'enumeration' },
      true,
    ],
    ['resourceExtname == .mpr && qap.caddyInstalled', { resourceExtname: '.mpr', 'qap.caddyInstalled': false }, false],
  ];

  for (const [clause, keys, expected] of cases) {
    test(`${JSON.stringify(clause)} with ${JSON.stringify(keys)} is ${expected}`, () => {
      assert.equal(evaluateWhen(clause, keys), expected);
    });
  }
});
