// Whole numbers drawn without bias from a source of 32-bit random numbers.

const RANGE_32 = 2 ** 32;

/**
 * A number from `lower` up to but not including `upper`. Draws at or above the largest multiple of
 * the range that fits in 32 bits are drawn again, so no value of the range is favoured.
 */
export function uniformInt(next32: () => number, lower: number, upper: number): number {
  const range = upper - lower;
  if (!Number.isSafeInteger(lower) || !Number.isSafeInteger(upper) || range <= 0 || range > RANGE_32) {
    throw new RangeError(`A random number from ${lower} below ${upper} cannot be drawn: the bounds must be whole numbers at most 2^32 apart, the first below the second.`);
  }
  const limit = RANGE_32 - (RANGE_32 % range);
  let draw = next32();
  while (draw >= limit) draw = next32();
  return lower + (draw % range);
}
