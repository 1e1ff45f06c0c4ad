// The app security document as qap gives it, read into complete values, and what the views
// derive from it: module groups, unmapped module roles, what each role reaches, the summary of
// a user role, and the filters.
import { demoUsersByName, type DemoUser } from '../../common/demoUsers';
import { objectsOf, text as textOf, textsOf, type JsonObject } from '../shared/values';

export type Origin = 'own' | 'marketplace' | 'system';

export interface UserRole {
  readonly name: string;
  readonly manageAll: boolean;
  readonly moduleRoles: readonly string[];
  readonly demoUsers: readonly string[];
}

export interface ModuleRoleInfo {
  readonly qualifiedName: string;
  readonly name: string;
  readonly module: string;
  readonly description: string;
  readonly pages: readonly string[];
  readonly microflows: readonly string[];
  readonly entities: readonly string[];
}

export interface AppSecurity {
  readonly project: string;
  readonly securityLevel: string;
  readonly strictMode: boolean;
  readonly demoUsersEnabled: boolean;
  readonly guestAccess: boolean;
  readonly guestUserRole: string;
  readonly adminUserRole: string;
  readonly userRoles: readonly UserRole[];
  readonly moduleRoles: readonly ModuleRoleInfo[];
  readonly modules: readonly { readonly name: string; readonly origin: string }[];
  readonly demoUsers: readonly DemoUser[];
}


export function readAppSecurity(raw: unknown): AppSecurity {
  const value = (raw && typeof raw === 'object' ? raw : {}) as JsonObject;
  const userRoles = objectsOf(value.userRoles).map((role) => ({
    name: textOf(role.name),
    manageAll: role.manageAll === true,
    moduleRoles: textsOf(role.moduleRoles),
    demoUsers: textsOf(role.demoUsers),
  }));
  return {
    project: textOf(value.project),
    securityLevel: textOf(value.securityLevel),
    strictMode: value.strictMode === true,
    demoUsersEnabled: value.demoUsersEnabled === true,
    guestAccess: value.guestAccess === true,
    guestUserRole: textOf(value.guestUserRole),
    adminUserRole: textOf(value.adminUserRole),
    userRoles,
    moduleRoles: objectsOf(value.moduleRoles).map((role) => ({
      qualifiedName: textOf(role.qualifiedName),
      name: textOf(role.name),
      module: textOf(role.module),
      description: textOf(role.description),
      pages: textsOf(role.pages),
      microflows: textsOf(role.microflows),
      entities: textsOf(role.entities),
    })),
    modules: objectsOf(value.modules).map((module) => ({ name: textOf(module.name), origin: textOf(module.origin) })),
    demoUsers: demoUsersByName(userRoles),
  };
}

export interface ModuleGroup {
  readonly module: string;
  readonly origin: Origin;
  readonly roles: readonly ModuleRoleInfo[];
}

const ORIGIN_ORDER: readonly Origin[] = ['own', 'marketplace', 'system'];

function originOf(app: AppSecurity, module: string): Origin {
  const listed = app.modules.find((each) => each.name === module)?.origin;
  if (listed === 'own' || listed === 'marketplace' || listed === 'system') return listed;
  return module === 'System' ? 'system' : 'own';
}

/** The module roles by module (first-seen order), sorted by origin and then by name. */
export function moduleGroups(app: AppSecurity): ModuleGroup[] {
  const byModule = new Map<string, ModuleRoleInfo[]>();
  for (const role of app.moduleRoles) {
    const roles = byModule.get(role.module) ?? [];
    roles.push(role);
    byModule.set(role.module, roles);
  }
  return [...byModule]
    .map(([module, roles]) => ({ module, origin: originOf(app, module), roles }))
    .sort((a, b) => ORIGIN_ORDER.indexOf(a.origin) - ORIGIN_ORDER.indexOf(b.origin) || a.module.localeCompare(b.module));
}

/** The qualified names of the module roles that some user role has. */
export function mappedRoles(app: AppSecurity): Set<string> {
  return new Set(app.userRoles.flatMap((role) => role.moduleRoles));
}

export interface AppFilters {
  readonly search: string;
  readonly ownOnly: boolean;
  readonly onlyGaps: boolean;
}

/** The groups and roles the filters let through; groups without a passing role are left out. */
export function shownGroups(app: AppSecurity, filters: AppFilters): ModuleGroup[] {
  const mapped = mappedRoles(app);
  const search = filters.search.toLowerCase();
  return moduleGroups(app)
    .filter((group) => !filters.ownOnly || group.origin === 'own')
    .map((group) => ({
      ...group,
      roles: group.roles.filter(
        (role) =>
          (!filters.onlyGaps || !mapped.has(role.qualifiedName)) &&
          (search === '' || role.qualifiedName.toLowerCase().includes(search) || role.description.toLowerCase().includes(search)),
      ),
    }))
    .filter((group) => group.roles.length > 0);
}

export interface Reach {
  readonly pages: number;
  readonly microflows: number;
  readonly entities: number;
}

export function roleReach(role: ModuleRoleInfo): Reach {
  return { pages: role.pages.length, microflows: role.microflows.length, entities: role.entities.length };
}

/** What a user role reaches over its module roles: distinct pages, microflows, entities and modules. */
export function userRoleReach(app: AppSecurity, userRole: UserRole): Reach & { readonly modules: number; readonly moduleRoles: number } {
  const roles = app.moduleRoles.filter((role) => userRole.moduleRoles.includes(role.qualifiedName));
  const distinct = (pick: (role: ModuleRoleInfo) => readonly string[]) => new Set(roles.flatMap(pick)).size;
  return {
    pages: distinct((role) => role.pages),
    microflows: distinct((role) => role.microflows),
    entities: distinct((role) => role.entities),
    modules: new Set(roles.map((role) => role.module)).size,
    moduleRoles: roles.length,
  };
}

const count = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

/** "3 pages, 1 microflow" or "nothing". */
export function reachText(reach: Reach): string {
  const parts = [
    reach.pages ? count(reach.pages, 'page', 'pages') : '',
    reach.microflows ? count(reach.microflows, 'microflow', 'microflows') : '',
    reach.entities ? count(reach.entities, 'entity', 'entities') : '',
  ].filter(Boolean);
  return parts.length ? parts.join(', ') : 'nothing';
}

/** The tooltip of a user role's column header and lane. */
export function userRoleSummary(app: AppSecurity, userRole: UserRole): string {
  const lines = [userRole.name];
  if (userRole.manageAll) lines.push('★ May manage users with any user role');
  if (userRole.name === app.adminUserRole && app.adminUserRole !== '') lines.push('The administrator account (MxAdmin) has this user role');
  if (userRole.name === app.guestUserRole && app.guestUserRole !== '') lines.push('People who do not sign in get this user role');
  lines.push(userRole.demoUsers.length ? `Demo users: ${userRole.demoUsers.join(', ')}` : 'No demo users');
  lines.push(`Reaches ${reachText(userRoleReach(app, userRole))}`);
  return lines.join('\n');
}

/** A reach cell's tooltip: "No pages", or "25 pages:" and the first 20 names, one per line. */
export function reachTooltip(names: readonly string[], one: string, many: string): string {
  if (!names.length) return `No ${many}`;
  const lines = [`${count(names.length, one, many)}:`, ...names.slice(0, 20)];
  if (names.length > 20) lines.push(`… and ${names.length - 20} more`);
  return lines.join('\n');
}

/** The security level by its start, ignoring case: "off", "prototype", "production", or "". */
export function levelOf(securityLevel: string): 'off' | 'prototype' | 'production' | '' {
  const lower = securityLevel.toLowerCase();
  return (['off', 'prototype', 'production'] as const).find((level) => lower.startsWith(level)) ?? '';
}

/** The header's "where" line. */
export function placeText(app: AppSecurity): string {
  const guest = app.guestAccess ? `guest access as ${app.guestUserRole || '?'}` : 'no guest access';
  return [
    `Security ${app.securityLevel || 'unknown'}`,
    count(app.userRoles.length, 'user role', 'user roles'),
    count(app.demoUsers.length, 'demo user', 'demo users'),
    guest,
    app.project,
  ].join(' · ');
}

/** The count line over what the filters show. */
export function countText(app: AppSecurity, groups: readonly ModuleGroup[]): string {
  const mapped = mappedRoles(app);
  const roles = groups.flatMap((group) => group.roles);
  const unmapped = roles.filter((role) => !mapped.has(role.qualifiedName)).length;
  const base = `${count(roles.length, 'module role', 'module roles')} in ${count(groups.length, 'module', 'modules')}`;
  return unmapped ? `${base} · ${unmapped} without a user role` : base;
}
