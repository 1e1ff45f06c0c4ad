// The order of contributed menu entries and their cutting into groups.

export interface GroupedEntry {
  command: string;
  group: string;
  order: number;
}

/** "navigation@2" is the group "navigation" with order 2; no "@" or no number gives order 0. */
export function splitGroup(group: string | undefined): { group: string; order: number } {
  if (!group) return { group: '', order: 0 };
  const at = group.indexOf('@');
  if (at < 0) return { group, order: 0 };
  const order = Number(group.slice(at + 1));
  return { group: group.slice(0, at), order: Number.isFinite(order) ? order : 0 };
}

/**
 * Display order: "navigation" first, other groups by name in the locale's collation, entries of a
 * group by order; the sort is stable, so equal orders keep the manifest's order.
 */
export function sortMenuEntries<T extends GroupedEntry>(entries: readonly T[]): T[] {
  return [...entries].sort((a, b) => {
    if (a.group !== b.group) {
      if (a.group === 'navigation') return -1;
      if (b.group === 'navigation') return 1;
      const byName = a.group.localeCompare(b.group);
      if (byName !== 0) return byName;
    }
    return a.order - b.order;
  });
}

/** Consecutive entries of one group form a run; each run becomes one group of a context menu. */
export function cutIntoRuns<T extends GroupedEntry>(entries: readonly T[]): T[][] {
  const runs: T[][] = [];
  for (const entry of entries) {
    const run = runs[runs.length - 1];
    if (run && run[0].group === entry.group) run.push(entry);
    else runs.push([entry]);
  }
  return runs;
}
