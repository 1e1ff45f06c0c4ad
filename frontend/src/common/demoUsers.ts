// The demo users of an app, derived from its user roles: qap lists each user role with the names
// of the demo users that have it. Pure, so that the app security view lists them and the host's
// dialogs tick their roles in the same way.

export interface DemoUser {
  readonly name: string;
  /** Its user roles, in the app's order of user roles. */
  readonly roles: readonly string[];
}

/** One entry per demo user, sorted by name in locale-aware order; input that is not a list gives none. */
export function demoUsersByName(userRoles: unknown): DemoUser[] {
  const byName = new Map<string, string[]>();
  if (!Array.isArray(userRoles)) return [];
  for (const role of userRoles) {
    if (!role || typeof role !== 'object') continue;
    const { name, demoUsers } = role as { name?: unknown; demoUsers?: unknown };
    if (typeof name !== 'string' || !Array.isArray(demoUsers)) continue;
    for (const user of demoUsers) {
      if (typeof user !== 'string') continue;
      const roles = byName.get(user) ?? [];
      if (!roles.includes(name)) roles.push(name);
      byName.set(user, roles);
    }
  }
  return [...byName]
    .map(([name, roles]) => ({ name, roles }))
    .sort((a, b) => a.name.localeCompare(b.name));
}
