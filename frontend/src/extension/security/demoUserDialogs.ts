// The demo users' dialogs: a name, the user roles and a password for a new one; other roles, a
// new password or deletion for an existing one. Each ends in one queued change, and a dismissed
// dialog writes nothing. Passwords reach qap on its standard input only, and live nowhere else.
import * as vscode from 'vscode';
import { demoUsersByName } from '../../common/demoUsers';
import { escapeIconMarks } from '../iconMarks';
import { addDemoUser as addQuery, changeDemoUserPassword as passwordQuery, changeDemoUserRoles as rolesQuery, deleteDemoUser } from '../queries';
import { queueAppChange, type AppEditablePanel } from './appChanges';
import { generatePassword } from './password';

export const NEEDS_A_ROLE = 'A demo user needs at least one user role.';
export const DELETE = 'Delete';

interface UserRoleList {
  readonly userRoles?: unknown;
}

/** The names of the kept app security's user roles, in their order. */
function userRoleNames(app: unknown): string[] {
  const roles = (app as UserRoleList | null | undefined)?.userRoles;
  if (!Array.isArray(roles)) return [];
  return roles.map((role) => (role as { name?: unknown } | null)?.name).filter((name): name is string => typeof name === 'string');
}

/** Why a typed user name cannot be used, or undefined when it can. */
export function userNameProblem(input: string, app: unknown): string | undefined {
  const name = input.trim();
  if (name === '' || /[\s']/.test(name)) return 'A user name has no spaces or quotes';
  const taken = demoUsersByName((app as UserRoleList | null | undefined)?.userRoles).some(
    (user) => user.name.toLowerCase() === name.toLowerCase(),
  );
  return taken ? `There already is a demo user named ${name}` : undefined;
}

/** Why a typed password cannot be used, or undefined when it can. */
export function passwordProblem(input: string): string | undefined {
  if (input === '') return 'Type a password';
  if (input === '***') return 'Choose another password';
  return undefined;
}

/** The ticked user roles in the app's order; undefined when dismissed or when none is ticked. */
export async function chooseUserRoles(app: unknown, title: string, held: readonly string[]): Promise<string[] | undefined> {
  const names = userRoleNames(app);
  const items = names.map((name) => ({ label: escapeIconMarks(name), picked: held.includes(name), name }));
  const picked = await vscode.window.showQuickPick(items, { title, placeHolder: 'The user roles of the demo user', canPickMany: true });
  if (!picked) return undefined;
  const ticked = new Set((picked as readonly { name: string }[]).map((item) => item.name));
  if (!ticked.size) {
    void vscode.window.showWarningMessage(NEEDS_A_ROLE);
    return undefined;
  }
  return names.filter((name) => ticked.has(name));
}

/** A password typed or accepted by the user, starting from a fresh suggestion; undefined when dismissed. */
export async function askPassword(title: string): Promise<string | undefined> {
  return vscode.window.showInputBox({
    title,
    prompt: 'A new password is suggested. It is stored in the model, as Studio Pro does.',
    password: true,
    value: generatePassword(),
    validateInput: passwordProblem,
  });
}

export async function addDemoUser(panel: AppEditablePanel): Promise<void> {
  if (!panel.editing || panel.app === undefined) return;
  const typed = await vscode.window.showInputBox({
    title: 'Add a demo user (1/3)',
    prompt: 'The user name, such as demo_manager',
    value: 'demo_',
    validateInput: (input) => userNameProblem(input, panel.app),
  });
  if (typed === undefined) return;
  const name = typed.trim();
  const roles = await chooseUserRoles(panel.app, `Add ${name} (2/3): user roles`, []);
  if (!roles) return;
  const password = await askPassword(`Add ${name} (3/3): password`);
  if (password === undefined) return;
  await queueAppChange(panel, (run) => addQuery(run, name, roles, password));
}

export async function changeDemoUserRoles(panel: AppEditablePanel, name: string): Promise<void> {
  if (!panel.editing || panel.app === undefined) return;
  const held = demoUsersByName((panel.app as UserRoleList).userRoles).find((user) => user.name === name)?.roles ?? [];
  const roles = await chooseUserRoles(panel.app, `User roles of ${name}`, held);
  if (!roles) return;
  await queueAppChange(panel, (run) => rolesQuery(run, name, roles));
}

export async function changeDemoUserPassword(panel: AppEditablePanel, name: string): Promise<void> {
  if (!panel.editing) return;
  const password = await askPassword(`New password for ${name}`);
  if (password === undefined) return;
  await queueAppChange(panel, (run) => passwordQuery(run, name, password));
}

export async function dropDemoUser(panel: AppEditablePanel, name: string): Promise<void> {
  if (!panel.editing) return;
  const answer = await vscode.window.showWarningMessage(
    `Delete the demo user ${name}?`,
    { modal: true, detail: 'It is removed from the project.' },
    DELETE,
  );
  if (answer === DELETE) await queueAppChange(panel, (run) => deleteDemoUser(run, name));
}
