// Which documents and entities the filters let through, and the counts that say so.
import type { DocumentKind, SecuredDocument, SecuredEntity, SecuredModule } from './securityData';

export interface Filters {
  /** As typed; matched without regard to case. */
  readonly search: string;
  readonly kinds: ReadonlySet<DocumentKind>;
  /** "No access": only what no role may use. */
  readonly unused: boolean;
  /** A module role's qualified name, or "" for any role. */
  readonly role: string;
  readonly hideExcluded: boolean;
}

export const KIND_ORDER: readonly DocumentKind[] = ['page', 'microflow', 'nanoflow'];

/** `anyRole` counts as if no role were chosen (the module list counts so). */
export function documentPasses(document: SecuredDocument, filters: Filters, anyRole = false): boolean {
  if (!filters.kinds.has(document.type)) return false;
  if (filters.unused && document.roles.length > 0) return false;
  if (!anyRole && filters.role !== '' && !document.roles.includes(filters.role)) return false;
  if (filters.hideExcluded && document.excluded) return false;
  const search = filters.search.toLowerCase();
  return search === '' || document.qualifiedName.toLowerCase().includes(search) || document.folder.toLowerCase().includes(search);
}

export function entityPasses(entity: SecuredEntity, filters: Filters): boolean {
  if (filters.unused && entity.rules.length > 0) return false;
  if (filters.role !== '' && !entity.rules.some((rule) => rule.roles.includes(filters.role))) return false;
  return filters.search === '' || entity.qualifiedName.toLowerCase().includes(filters.search.toLowerCase());
}

/** No role may use it, and that is known (its roles could be read). */
export function withoutAccess(document: SecuredDocument): boolean {
  return document.roles.length === 0 && document.error === '';
}

export interface ModuleCounts {
  readonly total: number;
  /** Passing the filters with any role. */
  readonly shown: number;
  /** Passing documents that no role may use. */
  readonly noAccess: number;
}

export function moduleCounts(module: SecuredModule, filters: Filters): ModuleCounts {
  const passing = module.documents.filter((document) => documentPasses(document, filters, true));
  return { total: module.documents.length, shown: passing.length, noAccess: passing.filter(withoutAccess).length };
}

/** "12" when all are shown, else "3 of 12". */
export function shownOf(shown: number, total: number): string {
  return shown === total ? String(total) : `${shown} of ${total}`;
}
