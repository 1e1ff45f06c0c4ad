// The side panel's search over entities (and their attributes), enumerations (and their values)
// and flows: names that start with the text first, then names that contain it, then qualified
// names that contain it, then elements with a matching attribute or value.
import type { DomainModel } from '../documents';
import type { FlowTable } from '../flowTable';

export interface SearchResult {
  /** The node id to go to. */
  readonly id: string;
  readonly name: string;
  /** The dim line: the module, and the flow's kind or the first two hits. */
  readonly detail: string;
  readonly rank: number;
}

const MAX_RESULTS = 30;

export function search(text: string, model: DomainModel | undefined, flows: FlowTable): SearchResult[] {
  const query = text.trim().toLowerCase();
  if (!query || !model) return [];
  const results: SearchResult[] = [];
  const consider = (id: string, name: string, qualifiedName: string, module: string, hits: readonly string[], kind?: string) => {
    const lower = name.toLowerCase();
    const rank = lower.startsWith(query) ? 0 : lower.includes(query) ? 1 : qualifiedName.toLowerCase().includes(query) ? 2 : hits.length ? 3 : -1;
    if (rank < 0) return;
    const detail = [module, kind ?? (rank === 3 ? hits.slice(0, 2).join(', ') : '')].filter((part) => part).join(' · ');
    results.push({ id, name, detail, rank });
  };
  for (const [id, flow] of flows) consider(id, flow.name, flow.qualifiedName, flow.module, [], flow.kind);
  for (const entity of model.entities) {
    const hits = entity.attributes.map((attribute) => attribute.name).filter((name) => name.toLowerCase().includes(query));
    consider(entity.qualifiedName, entity.name, entity.qualifiedName, entity.module, hits);
  }
  for (const enumeration of model.enumerations) {
    const hits = enumeration.values.map((value) => value.name).filter((name) => name.toLowerCase().includes(query));
    consider(enumeration.qualifiedName, enumeration.name, enumeration.qualifiedName, enumeration.module, hits);
  }
  return results.sort((a, b) => a.rank - b.rank || a.name.localeCompare(b.name)).slice(0, MAX_RESULTS);
}
