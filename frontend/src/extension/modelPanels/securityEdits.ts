// The changes that the two security views ask for: edit mode, document and entity access, the
// app's settings, the module roles of user roles and the demo users. They are confirmed, queued
// and written through qap by the security edits, which are not built yet; until then these
// messages change nothing and, unlike unknown messages, do not make the panel read again.

/** The messages of the module security view that ask for a change. */
export const MODULE_SECURITY_EDITS: ReadonlySet<string> = new Set(['edit', 'grant', 'entityAccess']);

/** The messages of the app security view that ask for a change. */
export const APP_SECURITY_EDITS: ReadonlySet<string> = new Set([
  'edit',
  'set',
  'roleGrant',
  'addDemoUser',
  'demoUserRoles',
  'demoUserPassword',
  'dropDemoUser',
]);

/** Where a security view's change request goes. */
export async function receiveSecurityEdit(_panel: unknown, _message: { readonly type: string }): Promise<void> {
  // Not built yet: the request is dropped.
}
