// The suggested demo-user password: its length and classes, the letters it leaves out, the
// draws it makes from the cryptographic source, and how evenly its characters fall.
import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { generatePassword, PASSWORD_CLASSES } from '../../src/extension/security/password';
import { uniformInt } from '../../src/workbench/base/random';
import { installFakeRuntime } from './fakeRuntime';

const ALPHABET = PASSWORD_CLASSES.join('');

/** A fixed 32-bit sequence (xorshift32), so that the counts below are the same on every run. */
function seeded(seed: number): () => number {
  let state = seed >>> 0 || 1;
  return () => {
    state ^= state << 13;
    state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5;
    state >>>= 0;
    return state;
  };
}

describe('the suggested password', () => {
  test('16 characters with one of each class at least, and never I, O, l, 0 or 1', () => {
    installFakeRuntime();
    assert.equal(ALPHABET.length, 63);
    for (let i = 0; i < 500; i++) {
      const password = generatePassword();
      assert.equal(password.length, 16);
      for (const characters of PASSWORD_CLASSES) assert.ok([...password].some((c) => characters.includes(c)), `${password} has one of ${characters}`);
      assert.doesNotMatch(password, /[IOl01]/);
      assert.ok([...password].every((c) => ALPHABET.includes(c)));
    }
  });

  test('draws one per class, twelve from the alphabet, then one per swap, all from the runtime\'s unbiased source', () => {
    const bounds: number[] = [];
    const rt = installFakeRuntime();
    rt.randomInt = (upper) => {
      bounds.push(upper);
      return 0;
    };
    generatePassword();
    assert.deepEqual(bounds, [24, 25, 8, 6, ...Array(12).fill(63), 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2]);
  });

  test('characters fall as evenly as the classes allow, at every position', () => {
    const next = seeded(20240611);
    const draw = (bound: number) => uniformInt(next, 0, bound);
    const runs = 6000;
    const counts = new Map<string, number>();
    const first = new Map<number, number>();
    for (let i = 0; i < runs; i++) {
      const password = generatePassword(draw);
      for (const c of password) counts.set(c, (counts.get(c) ?? 0) + 1);
      const kind = PASSWORD_CLASSES.findIndex((characters) => characters.includes(password[0]));
      first.set(kind, (first.get(kind) ?? 0) + 1);
    }
    // Each character: once per password through its class with chance 1/size, twelve times through the alphabet.
    let chiSquare = 0;
    for (const characters of PASSWORD_CLASSES) {
      for (const c of characters) {
        const expected = runs * (1 / characters.length + 12 / ALPHABET.length);
        chiSquare += ((counts.get(c) ?? 0) - expected) ** 2 / expected;
      }
    }
    // 62 degrees of freedom: a fair draw stays far below 110; a biased one (say, `% bound` of a byte) does not.
    assert.ok(chiSquare < 110, `chi-square ${chiSquare.toFixed(1)}`);
    // After the shuffle the first character is a capital about as often as anywhere: (1 + 12·24/63) / 16.
    const capitals = (first.get(0) ?? 0) / runs;
    assert.ok(Math.abs(capitals - (1 + (12 * 24) / 63) / 16) < 0.03, `capital first in ${capitals}`);
  });
});
