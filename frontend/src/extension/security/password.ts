// The password suggested for a demo user: 16 characters with at least one of each class, none
// that are easily mistaken for another (I, O, l, 0, 1), in an order that shows nothing of how it
// was made.
import { runtime } from '../runtime';

/** Capitals without I and O, small letters without l, digits without 0 and 1, six symbols. */
export const PASSWORD_CLASSES: readonly string[] = ['ABCDEFGHJKLMNPQRSTUVWXYZ', 'abcdefghijkmnopqrstuvwxyz', '23456789', '-_!#%+'];

const ALPHABET = PASSWORD_CLASSES.join('');
const LENGTH = 16;

/** A uniform whole number from 0 below the bound. */
export type Draw = (bound: number) => number;

const cryptographic: Draw = (bound) => runtime().randomInt(bound);

export function generatePassword(draw: Draw = cryptographic): string {
  const pick = (characters: string) => characters[draw(characters.length)];
  const characters = PASSWORD_CLASSES.map(pick);
  while (characters.length < LENGTH) characters.push(pick(ALPHABET));
  // Fisher–Yates, so that the class characters are not always the first four.
  for (let i = LENGTH - 1; i >= 1; i--) {
    const j = draw(i + 1);
    [characters[i], characters[j]] = [characters[j], characters[i]];
  }
  return characters.join('');
}
