// The module security document as qap gives it, read into complete values: a missing or
// mistyped field becomes its empty form, so that drawing never meets undefined. Names stay text.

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

type Raw = Readonly<Record<string, unknown>>;

const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const objects = (value: unknown): Raw[] => (Array.isArray(value) ? value.filter((item): item is Raw => !!item && typeof item === 'object') : []);
const texts = (value: unknown): string[] => (Array.isArray(value) ? value.filter((item): item is string => typeof item === 'string') : []);

const KINDS: readonly DocumentKind[] = ['page', 'microflow', 'nanoflow'];

export function readDocument(raw: unknown): SecuredDocument | undefined {
  if (!raw || typeof raw !== 'object') return undefined;
  const value = raw as Raw;
  const type = KINDS.find((kind) => kind === value.type);
  if (!type) return undefined;
  return {
    qualifiedName: text(value.qualifiedName),
    name: text(value.name),
    folder: text(value.folder),
    type,
    excluded: value.excluded === true,
    roles: texts(value.roles),
    error: text(value.error),
  };
}

function readRule(value: Raw): AccessRule {
  return {
    roles: texts(value.roles),
    create: value.create === true,
    read: value.read === true,
    write: value.write === true,
    delete: value.delete === true,
    xpath: text(value.xpath),
    defaultMemberAccess: text(value.defaultMemberAccess),
    members: objects(value.members).map((member) => ({ name: text(member.name), access: text(member.access) })),
  };
}

export function readEntity(raw: unknown): SecuredEntity | undefined {
  if (!raw || typeof raw !== 'object') return undefined;
  const value = raw as Raw;
  return { qualifiedName: text(value.qualifiedName), name: text(value.name), rules: objects(value.rules).map(readRule) };
}

function readModule(value: Raw): SecuredModule | undefined {
  if (value.origin !== 'own' && value.origin !== 'marketplace') return undefined;
  return {
    module: text(value.module),
    origin: value.origin,
    roles: objects(value.roles).map((role) => ({
      name: text(role.name),
      qualifiedName: text(role.qualifiedName),
      description: text(role.description),
    })),
    documents: (Array.isArray(value.documents) ? value.documents : []).map(readDocument).filter((d) => d !== undefined),
    entities: (Array.isArray(value.entities) ? value.entities : []).map(readEntity).filter((e) => e !== undefined),
  };
}

export function readSecurity(raw: unknown): SecurityDocument {
  const value = (raw && typeof raw === 'object' ? raw : {}) as Raw;
  return {
    project: text(value.project),
    modules: objects(value.modules)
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
