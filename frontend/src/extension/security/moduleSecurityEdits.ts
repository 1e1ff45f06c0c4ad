// The changes that the module security view asks for: edit mode, who may open a page or run a
// flow, and an entity's access rule. Each change waits in the panel's queue, is refused while edit
// mode is off, and answers the view with the document or entity as qap now has it.
import * as vscode from 'vscode';
import { isErrorRecord } from '../qapRunner';
import { setDocumentAccess, setEntityAccess } from '../queries';
import { withProject } from '../runContext';
import { switchEditMode, type EditablePanel } from './editMode';
import { entityChangeOf, textOf, type EntityChange } from './viewRequests';

/** The messages of the module security view that ask for a change. */
export const MODULE_SECURITY_EDITS: ReadonlySet<string> = new Set(['edit', 'grant', 'entityAccess']);

export const EDIT_MODE_FIRST = 'Turn on edit mode first.';
export const CHANGE_IT = 'Change it';

type Message = Readonly<Record<string, unknown>> & { readonly type: string };

export async function receiveModuleSecurityEdit(panel: EditablePanel, message: Message): Promise<void> {
  switch (message.type) {
    case 'edit':
      return switchEditMode(panel, 'module', message.on === true);
    case 'grant': {
      const name = textOf(message, 'name');
      const role = textOf(message, 'role');
      if (name !== undefined && role !== undefined) await panel.changes.run(() => changeDocumentAccess(panel, name, role, message.on === true));
      return;
    }
    case 'entityAccess': {
      const change = entityChangeOf(message);
      // A request without a right to change writes nothing; the view still clears its mark.
      if (!change) {
        if (typeof message.entity === 'string') panel.post({ type: 'entityChangeFailed', entity: message.entity, message: '' });
        return;
      }
      return panel.changes.run(() => changeEntityAccess(panel, change));
    }
  }
}

async function changeDocumentAccess(panel: EditablePanel, name: string, role: string, on: boolean): Promise<void> {
  if (!panel.editing) {
    panel.post({ type: 'changeFailed', name, role, message: EDIT_MODE_FIRST });
    return;
  }
  const answer = await withProject(panel.context, panel.project, (run) => setDocumentAccess(run, on, name, role));
  if (isErrorRecord(answer)) panel.post({ type: 'changeFailed', name, role, message: answer.message });
  else panel.post({ type: 'changed', document: answer });
}

/** The module roles without their module, as the questions name them. */
function roleNames(roles: readonly string[]): string {
  return roles.map((role) => (role.includes('.') ? role.slice(role.indexOf('.') + 1) : role)).join(', ');
}

/** The question before a change of a shared rule or a removal; none when it needs no question. */
export function entityQuestion(change: EntityChange): { message: string; detail: string } | undefined {
  const removes = change.steps.some((step) => !step.grant && step.right === 'all');
  if (change.roles.length <= 1 && !removes) return undefined;
  const names = roleNames(change.roles);
  const detail = removes
    ? `This removes the access rule of ${names} on ${change.entity}${change.xpath ? ` (where ${change.xpath})` : ''}.`
    : `The rule is shared, so this changes it for all its roles: ${names}.`;
  return { message: `${change.what}?`, detail };
}

async function changeEntityAccess(panel: EditablePanel, change: EntityChange): Promise<void> {
  const { entity } = change;
  if (!panel.editing) {
    panel.post({ type: 'entityChangeFailed', entity, message: EDIT_MODE_FIRST });
    return;
  }
  const question = entityQuestion(change);
  if (question) {
    const answer = await vscode.window.showWarningMessage(question.message, { modal: true, detail: question.detail }, CHANGE_IT);
    if (answer !== CHANGE_IT) {
      panel.post({ type: 'entityChangeFailed', entity, message: '' });
      return;
    }
  }
  let last: unknown;
  for (const [index, step] of change.steps.entries()) {
    const xpath = step.grant && change.xpath ? change.xpath : undefined;
    const answer = await withProject(panel.context, panel.project, (run) =>
      setEntityAccess(run, step.grant, entity, change.roles, step.right, xpath),
    );
    if (isErrorRecord(answer)) {
      panel.post({ type: 'entityChangeFailed', entity, message: answer.message });
      // The steps before this one are written; the view shows them after the read.
      if (index > 0) await panel.refresh();
      return;
    }
    last = answer;
  }
  panel.post({ type: 'entityChanged', entity: last });
}
