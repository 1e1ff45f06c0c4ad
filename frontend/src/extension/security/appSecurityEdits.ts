// The changes that the app security view asks for: edit mode, a security setting, a module role
// of a user role, and the demo users (through their dialogs).
import { setAppSecurity, setModuleRoleOfUserRole } from '../queries';
import { queueAppChange, type AppEditablePanel } from './appChanges';
import { addDemoUser, changeDemoUserPassword, changeDemoUserRoles, dropDemoUser } from './demoUserDialogs';
import { switchEditMode } from './editMode';
import { textOf } from './viewRequests';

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

type Message = Readonly<Record<string, unknown>> & { readonly type: string };

export async function receiveAppSecurityEdit(panel: AppEditablePanel, message: Message): Promise<void> {
  const name = textOf(message, 'name');
  switch (message.type) {
    case 'edit':
      return switchEditMode(panel, 'app', message.on === true);
    case 'set': {
      const setting = textOf(message, 'setting');
      const value = textOf(message, 'value');
      if (setting !== undefined && value !== undefined) await queueAppChange(panel, (run) => setAppSecurity(run, setting, value));
      return;
    }
    case 'roleGrant': {
      const userRole = textOf(message, 'userRole');
      const moduleRole = textOf(message, 'moduleRole');
      if (userRole !== undefined && moduleRole !== undefined) {
        await queueAppChange(panel, (run) => setModuleRoleOfUserRole(run, message.on === true, userRole, moduleRole));
      }
      return;
    }
    case 'addDemoUser':
      return addDemoUser(panel);
    case 'demoUserRoles':
      if (name !== undefined) await changeDemoUserRoles(panel, name);
      return;
    case 'demoUserPassword':
      if (name !== undefined) await changeDemoUserPassword(panel, name);
      return;
    case 'dropDemoUser':
      if (name !== undefined) await dropDemoUser(panel, name);
      return;
  }
}
