import { strict as assert } from 'node:assert';
import { test } from 'node:test';
import { wrapText } from '../../../src/views/flow/wrap';
import { mono } from './fixtures';

test('wrapping: words fill lines, long words are cut, breaks end lines, and the limit ends with "…"', () => {
  const cases: Array<[string, string, number, number, string[]]> = [
    ['words fill a line while they fit', 'one two three four', 60, 3, ['one two', 'three four']],
    ['a word wider than the line is cut across lines', 'abcdefghijklmnopq', 36, 4, ['abcdef', 'ghijkl', 'mnopq']],
    ['a line break ends the line and empty lines go', 'first\n\n  second line', 200, 5, ['first', 'second line']],
    ['past the limit the last line ends with …', 'aa bb cc dd ee ff gg', 30, 2, ['aa bb', 'cc d…']],
    ['nothing to wrap', '   ', 100, 3, []],
    ['a word longer than all the lines ends the last with …', 'ab cdefghijklmnopqrstuvwxyz', 36, 3, ['ab', 'cdefgh', 'ijklm…']],
  ];
  for (const [what, text, width, maxLines, lines] of cases) {
    assert.deepEqual(wrapText(text, { width, maxLines, bold: false }, mono), lines, what);
  }
});

test('a title longer than three lines of 150 ends with "…" on the third, which still fits', () => {
  const lines = wrapText('Retrieve every order line of the order and copy the current price of its product to it', { width: 150, maxLines: 3, bold: true }, mono);
  assert.equal(lines.length, 3);
  assert.ok(lines[2].endsWith('…'));
  for (const line of lines) assert.ok(mono(line, true) <= 150, line);
});

test('a word of 100,000 characters is cut into the lines shown, measured no further than they need', () => {
  let longest = 0;
  const measure = (text: string, bold: boolean) => ((longest = Math.max(longest, text.length)), mono(text, bold));
  const lines = wrapText(`Loop ${'x'.repeat(100000)} end`, { width: 150, maxLines: 3, bold: false }, measure);
  assert.equal(lines.length, 3);
  assert.ok(lines[2].endsWith('…') && lines.every((line) => mono(line, false) <= 150), lines.join(' | '));
  assert.ok(longest <= 256, `measured ${longest} characters at once`);
});
