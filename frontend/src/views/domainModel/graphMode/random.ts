// A seeded uniform source for the graph's start offsets and d3-force's jiggle, so the same model
// opens to the same picture (and tests can check positions).

/** A linear congruential generator giving numbers in [0, 1). */
export function seededRandom(seed = 1): () => number {
  let state = seed >>> 0;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 4294967296;
  };
}
