// Logic mode leaves merges out: a connection into a merge is followed through it to the first
// step that is not one, and connections that start at a merge go.
import type { FlowConnection, FlowStep } from './flowDocument';

export function withoutMerges(steps: readonly FlowStep[], connections: readonly FlowConnection[]): FlowConnection[] {
  const merges = new Set(steps.filter((step) => step.kind === 'merge').map((step) => step.id));
  // Where a merge leads: the target of its outgoing connection, the last one should there be several.
  const next = new Map<string, string>();
  for (const connection of connections) if (merges.has(connection.from)) next.set(connection.from, connection.to);
  const kept: FlowConnection[] = [];
  for (const connection of connections) {
    if (merges.has(connection.from)) continue;
    let target: string | undefined = connection.to;
    const passed = new Set<string>();
    while (target !== undefined && merges.has(target)) {
      if (passed.has(target)) {
        target = undefined;
        break;
      }
      passed.add(target);
      target = next.get(target);
    }
    if (target !== undefined) kept.push(target === connection.to ? connection : { ...connection, to: target });
  }
  return kept;
}
