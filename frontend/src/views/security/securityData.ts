// The module security document as qap gives it, read into complete values: a missing or
// mistyped field becomes its empty form, so that drawing never meets undefined. Names stay text.
import { objectsOf, text as textOf, textsOf, type JsonObject } from '../shared/values';

export type DocumentKind = 'page' | 'microflow' | 'nanoflow';
export type MemberAccessValue = 'ReadWrite' | 'ReadOnly' | 'None';

export interface ModuleRole {
  readonly name: string;
  readonly qualifiedName: string;
  readonly description: string;
}

export interface SecuredDocument {
  readonly qualifiedName: string;
  readonly name: string;
  readonly folder: string;
  readonly type: DocumentKind;
  readonly excluded: boolean;
  /** The module roles (qualified names) that may open or run it. */
  roles: string[];
  /** Why the roles could not be read; empty when they could. */
  readonly error: string;
}

export interface Member {
  readonly name: string;
  /** As qap gives it; other values than the three count as None. */
  readonly access: string;
}

export interface AccessRule {
  readonly roles: readonly string[];
  readonly create: boolean;
  readonly read: boolean;
  readonly write: boolean;
  readonly delete: boolean;
  readonly xpath: string;
  readonly defaultMemberAccess: string;
  readonly members: readonly Member[];
}

export interface SecuredEntity {
  readonly qualifiedName: string;
  readonly name: string;
  readonly rules: readonly AccessRule[];
}

export interface SecuredModule {
  readonly module: string;
  readonly origin: 'own' | 'marketplace';
  readonly roles: readonly ModuleRole[];
  readonly documents: SecuredDocument[];
  entities: SecuredEntity[];
}

export interface SecurityDocument {
  readonly project: string;
  readonly modules: readonly SecuredModule[];
}

const KINDS: readonly DocumentKind[] = ['page', 'microflow', 'nanoflow'];

export function readDocument(raw: unknown): SecuredDocument | undefined {
  if (!raw || typeof raw !== 'object') return undefined;
  const value = raw as JsonObject;
  const type = KINDS.find((kind) => kind === value.type);
  if (!type) return undefined;
  return {
    qualifiedName: textOf(value.qualifiedName),
    name: textOf(value.name),
    folder: textOf(value.folder),
    type,
    excluded: value.excluded === true,
    roles: textsOf(value.roles),
    error: textOf(value.error),
  };
}

function readRule(value: JsonObject): AccessRule {
  return {
    roles: textsOf(value.roles),
    create: value.create === true,
    read: value.read === true,
    write: value.write === true,
    delete: value.delete === true,
    xpath: textOf(value.xpath),
    defaultMemberAccess: textOf(value.defaultMemberAccess),
    members: objectsOf(value.members).map((member) => ({ name: textOf(member.name), access: textOf(member.access) })),
  };
}

export function readEntity(raw: unknown): SecuredEntity | undefined {
  if (!raw || typeof raw !== 'object') return undefined;
  const value = raw as JsonObject;
  return { qualifiedName: textOf(value.qualifiedName), name: textOf(value.name), rules: objectsOf(value.rules).map(readRule) };
}

function readModule(value: JsonObject): SecuredModule | undefined {
  if (value.origin !== 'own' && value.origin !== 'marketplace') return undefined;
  return {
    module: textOf(value.module),
    origin: value.origin,
    roles: objectsOf(value.roles).map((role) => ({
      name: textOf(role.name),
      qualifiedName: textOf(role.qualifiedName),
      description: textOf(role.description),
    })),
    documents: (Array.isArray(value.documents) ? value.documents : []).map(readDocument).filter((d) => d !== undefined),
    entities: (Array.isArray(value.entities) ? value.entities : []).map(readEntity).filter((e) => e !== undefined),
  };
}

export function readSecurity(raw: unknown): SecurityDocument {
  const value = (raw && typeof raw === 'object' ? raw : {}) as JsonObject;
  return {
    project: textOf(value.project),
    modules: objectsOf(value.modules)
      .map(readModule)
      .filter((module) => module !== undefined),
  };
}

/** Own modules first, then Marketplace modules, each in the document's order. */
export function modulesInListOrder(security: SecurityDocument): SecuredModule[] {
  return [...security.modules.filter((m) => m.origin === 'own'), ...security.modules.filter((m) => m.origin === 'marketplace')];
}

/** A qualified name without its module: the part after the first dot. */
export function shortName(qualifiedName: string): string {
  const dot = qualifiedName.indexOf('.');
  return dot < 0 ? qualifiedName : qualifiedName.slice(dot + 1);
}
