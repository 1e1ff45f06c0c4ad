// Elements that a view names, opened in their own panels: an entity in the domain model, a page
// in the page panel, a flow (or a step of one) in the flow panel.
import type * as vscode from 'vscode';
import { openDomainModel } from './domainModelPanel';
import { openFlow } from './flowPanel';
import { openPage } from './pagePanel';

export async function openElement(context: vscode.ExtensionContext, project: vscode.Uri, kind: unknown, name: unknown): Promise<void> {
  if (typeof name !== 'string' || name === '') return;
  if (kind === 'entity') openDomainModel(context, project, name);
  else if (kind === 'page') await openPage(context, project, name, 'page');
  else await openFlow(context, project, name);
}

/** A view's "entity" (by id) or "flow" (by name) link followed; gives whether the message was one. */
export async function followLink(
  context: vscode.ExtensionContext,
  project: vscode.Uri,
  message: { readonly type: string; readonly id?: unknown; readonly name?: unknown },
): Promise<boolean> {
  if (message.type === 'entity') {
    if (typeof message.id === 'string') openDomainModel(context, project, message.id);
    return true;
  }
  if (message.type === 'flow') {
    if (typeof message.name === 'string') await openFlow(context, project, message.name);
    return true;
  }
  return false;
}
