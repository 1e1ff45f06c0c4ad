// The entries of "Search App Explorer" for one project: every openable document of the project
// tree and every entity of the domain model, each with where it lives.
import { escapeIconMarks } from '../iconMarks';
import type { TreeAnswer, TreeNode } from './explorerRows';
import { nodeKind } from './nodeKinds';

export interface SearchEntry {
  readonly kind: string;
  /** The name shown. */
  readonly name: string;
  /** "<kind label> · <container path>" */
  readonly description: string;
  readonly qualifiedName: string;
  readonly open: string;
}

export interface DomainModelEntity {
  readonly name: string;
  readonly qualifiedName: string;
  readonly module: string;
}

function entry(kind: string, name: string, qualifiedName: string, container: readonly string[]): SearchEntry | undefined {
  const look = nodeKind(kind);
  if (!look.open) return undefined;
  const path = container.join('/');
  return {
    kind,
    name: kind === 'domainmodel' ? `${path} domain model` : name,
    description: `${look.label} · ${path}`,
    qualifiedName,
    open: look.open,
  };
}

function walk(nodes: readonly TreeNode[], container: readonly string[], out: SearchEntry[]): void {
  for (const node of nodes) {
    if (node.qualifiedName !== undefined) {
      const found = entry(node.type, node.name, node.qualifiedName, container);
      if (found) out.push(found);
    }
    // A domain model's entities live in the module, not in a folder named after the model.
    walk(node.children ?? [], node.type === 'domainmodel' ? container : [...container, node.name], out);
  }
}

/**
 * The tree entries depth first, then one per entity of the domain model. The tree may list the
 * entities too; each kind and qualified name is listed once.
 */
export function searchEntries(tree: TreeAnswer, entities: readonly DomainModelEntity[] = []): SearchEntry[] {
  const out: SearchEntry[] = [];
  for (const module of tree.modules ?? []) walk(module.children ?? [], [module.name], out);
  for (const entity of entities) {
    const found = entry('entity', entity.name, entity.qualifiedName, [entity.module]);
    if (found) out.push(found);
  }
  const seen = new Set<string>();
  return out.filter((candidate) => {
    const key = `${candidate.kind}\u0000${candidate.qualifiedName}`;
    if (seen.has(key)) return false;
    seen.add(key);
    return true;
  });
}

/** The quick-pick label: the kind's icon, then the name. */
export function searchLabel(found: SearchEntry): string {
  return `$(${nodeKind(found.kind).icon}) ${escapeIconMarks(found.name)}`;
}
