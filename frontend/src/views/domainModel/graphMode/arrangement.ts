// What makes an arrangement the same as the last one shown: the same nodes and links. An unchanged
// arrangement whose positions are all known does not move at all; a changed one moves a little;
// a new one starts from scratch.

export function signature(nodeIds: readonly string[], linkIds: readonly string[]): string {
  return [...nodeIds, ...linkIds].sort().join(' ');
}

/** The simulation's starting alpha. */
export function startAlpha(allRemembered: boolean, same: boolean): number {
  if (!allRemembered) return 1;
  return same ? 0 : 0.5;
}
