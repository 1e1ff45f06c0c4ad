// The context-menu actions of the diagrams, carried out for the panel whose element was
// right-clicked. The element's menu context names it: `qapName`, and its reference taken apart
// (`qapKind`, `qapRefName`, `qapStep`, `qapHint`); the rest says what it opens or belongs to.
import * as vscode from 'vscode';
import { asModelRef, referenceText, type ModelRef } from '../../common/references';
import { escapeIconMarks } from '../iconMarks';

export const COPIED_MS = 3000;

/** The actions, each the command `qap.menu.` + its name. */
export const MENU_ACTIONS = [
  'details',
  'focus',
  'unfocus',
  'module',
  'openFlow',
  'openCalled',
  'openEntity',
  'openTarget',
  'openSecurity',
  'annotate',
  'showPlan',
  'copyName',
  'copyRef',
] as const;

export type MenuAction = (typeof MENU_ACTIONS)[number];

export type MenuContext = Readonly<Record<string, unknown>>;

/** What an action needs of its panel. */
export interface MenuPanel {
  readonly project: vscode.Uri;
  post(message: unknown): void;
  annotate(ref: ModelRef, label: string): Promise<void>;
  showPlan(ref: ModelRef): Promise<void>;
}

const text = (value: unknown): string | undefined => (typeof value === 'string' && value !== '' ? value : undefined);

/** The element's reference, rebuilt from its parts; none when a part it needs is missing. */
export function menuReference(context: MenuContext): ModelRef | undefined {
  return asModelRef({ kind: context.qapKind, name: context.qapRefName, step: context.qapStep, hint: context.qapHint });
}

/** `qapName`, else the reference's name, else "". */
export function menuName(context: MenuContext, ref = menuReference(context)): string {
  return text(context.qapName) ?? ref?.name ?? '';
}

/** A step is labelled by its caption (else its id) in its flow. */
export function annotationLabel(ref: ModelRef, name: string): string {
  return ref.kind === 'step' ? `${ref.hint ?? ref.step} in ${name}` : name;
}

async function copy(value: string): Promise<void> {
  await vscode.env.clipboard.writeText(value);
  vscode.window.setStatusBarMessage(`Copied ${escapeIconMarks(value)}`, COPIED_MS);
}

export async function runMenuAction(panel: MenuPanel, action: string, context: MenuContext): Promise<void> {
  const ref = menuReference(context);
  const name = menuName(context, ref);
  const open = (command: string, ...args: string[]) => vscode.commands.executeCommand(command, panel.project, ...args);
  switch (action) {
    case 'details':
    case 'focus':
    case 'unfocus':
      panel.post({ type: 'menu', action, name });
      return;
    case 'module':
      panel.post({ type: 'menu', action, name: text(context.qapModule) ?? name });
      return;
    case 'openFlow':
      if (name) await open('qap.openMicroflow', name);
      return;
    case 'openCalled': {
      const called = text(context.qapCalls);
      if (called) await open('qap.openMicroflow', called);
      return;
    }
    case 'openEntity': {
      const entity = text(context.qapEntity);
      if (entity) await open('qap.openDomainModel', entity);
      return;
    }
    case 'openTarget': {
      const type = text(context.qapOpensType);
      const target = text(context.qapOpensName);
      if (!type || !target) return;
      if (type === 'page' || type === 'snippet') await open('qap.openPage', target, type);
      else await open('qap.openMicroflow', target);
      return;
    }
    case 'openSecurity': {
      const module = text(context.qapModule) ?? name.split('.')[0];
      if (module) await open('qap.openSecurity', module);
      return;
    }
    case 'annotate':
      if (ref) await panel.annotate(ref, annotationLabel(ref, name));
      return;
    case 'showPlan':
      if (ref) await panel.showPlan(ref);
      return;
    case 'copyName':
      if (name) await copy(name);
      return;
    case 'copyRef':
      if (ref) await copy(referenceText(ref));
      return;
    default:
      return;
  }
}
