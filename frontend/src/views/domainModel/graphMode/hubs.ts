// The most connected entities of the graph, for the side panel's "Most connected".
import type { NodeKind } from '../graph';
import { isEntityKind } from './discs';

export interface HubCandidate {
  readonly id: string;
  readonly name: string;
  readonly kind: NodeKind;
  readonly links: number;
}

const HUBS = 10;

export function hubs<T extends HubCandidate>(discs: readonly T[]): T[] {
  return discs
    .filter((disc) => isEntityKind(disc.kind) && disc.links > 0)
    .sort((a, b) => b.links - a.links || a.name.localeCompare(b.name))
    .slice(0, HUBS);
}
