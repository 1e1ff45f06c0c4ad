import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { displayKeyText, keyParts, keyText } from '../../src/workbench/base/keys';

describe('key texts', () => {
  const press = (key: string, mods: string) => ({
    key,
    ctrlKey: mods.includes('c'),
    shiftKey: mods.includes('s'),
    altKey: mods.includes('a'),
    metaKey: mods.includes('m'),
  });
  const cases: Array<[string, string, string]> = [
    ['P', 'cs', 'ctrl+shift+p'],
    ['p', 'ms', 'ctrl+shift+p'],
    ['F1', '', 'f1'],
    [',', 'c', 'ctrl+,'],
    ['r', 'ca', 'ctrl+alt+r'],
    ['Tab', 'cs', 'ctrl+shift+tab'],
    ['F4', 'cm', 'ctrl+f4'],
    ['a', 'sa', 'shift+alt+a'],
  ];
  for (const [key, mods, expected] of cases) {
    test(`${key} with "${mods}" is ${expected}`, () => assert.equal(keyText(press(key, mods)), expected));
  }

  test('shown texts start each word with a capital, and split into keys', () => {
    assert.equal(displayKeyText('ctrl+t'), 'Ctrl+T');
    assert.equal(displayKeyText('ctrl+shift+tab'), 'Ctrl+Shift+Tab');
    assert.equal(displayKeyText('ctrl+,'), 'Ctrl+,');
    assert.equal(displayKeyText('f1'), 'F1');
    assert.deepEqual(keyParts('Ctrl+Shift+P'), ['Ctrl', 'Shift', 'P']);
  });
});
