// The opening animation of a new arrangement: every circle comes out of the common centre, the
// most connected first, easing out.

export const OPENING_MS = 800;
const STAGGER = 0.35;

/** The delay of the i-th of n bodies, as a share of the run. */
export function openingDelay(i: number, n: number): number {
  return n ? (STAGGER * i) / n : 0;
}

/** How far a body with this delay has come at time t (0…1 of the run), eased. */
export function openingProgress(t: number, delay: number): number {
  const p = Math.min(1, Math.max(0, (t - delay) / (1 - STAGGER)));
  return 1 - (1 - p) ** 3;
}
