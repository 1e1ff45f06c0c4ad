// The names that tab titles are made of.
import type * as vscode from 'vscode';
import { baseName } from '../paths';

/** The .mpr file name without ".mpr", in any case. */
export function projectName(project: vscode.Uri): string {
  return baseName(project.fsPath).replace(/\.mpr$/i, '');
}

/** A qualified name without its module: the part after the first dot. */
export function withoutModule(qualifiedName: string): string {
  const dot = qualifiedName.indexOf('.');
  return dot < 0 ? qualifiedName : qualifiedName.slice(dot + 1);
}

/** "<name> · <project name>", the title of a panel that shows one document. */
export function documentTitle(name: unknown, project: vscode.Uri): string | undefined {
  return typeof name === 'string' && name !== '' ? `${name} · ${projectName(project)}` : undefined;
}
