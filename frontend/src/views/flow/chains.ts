// Technical chains: runs of technical steps that Logic mode folds into one box. A step with an
// error connection going out of it is never folded: where the flow goes after an error matters.
import type { FlowConnection, FlowStep } from './flowDocument';

/** The chains in step order, each its step ids from first to last. */
export function technicalChains(
  steps: readonly FlowStep[],
  connections: readonly FlowConnection[],
  unfolded: ReadonlySet<string>,
): string[][] {
  const outgoing = new Map<string, FlowConnection[]>();
  const incoming = new Map<string, number>();
  for (const connection of connections) {
    const out = outgoing.get(connection.from);
    if (out) out.push(connection);
    else outgoing.set(connection.from, [connection]);
    incoming.set(connection.to, (incoming.get(connection.to) ?? 0) + 1);
  }
  // A loop with steps inside is no candidate: folding it would leave its content without a frame.
  const containers = new Set(steps.flatMap((step) => (step.parent === null ? [] : [step.parent])));
  const candidates = new Set(
    steps
      .filter(
        (step) =>
          step.technical &&
          step.kind !== 'merge' &&
          !unfolded.has(step.id) &&
          !containers.has(step.id) &&
          !(outgoing.get(step.id) ?? []).some((connection) => connection.error !== undefined),
      )
      .map((step) => step.id),
  );
  const successor = new Map<string, string>();
  for (const id of candidates) {
    const out = outgoing.get(id) ?? [];
    if (out.length !== 1) continue;
    const target = out[0].to;
    if (target !== id && candidates.has(target) && incoming.get(target) === 1) successor.set(id, target);
  }
  const successors = new Set(successor.values());
  const chains: string[][] = [];
  for (const step of steps) {
    if (!candidates.has(step.id) || successors.has(step.id)) continue;
    const chain = new Set([step.id]);
    for (let next = successor.get(step.id); next !== undefined && !chain.has(next); next = successor.get(next)) chain.add(next);
    chains.push([...chain]);
  }
  return chains;
}
