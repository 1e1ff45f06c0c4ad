// The App Explorer's rows for one project, from qap's project tree answer: app security, the own
// modules, the Marketplace modules under one row, the system modules; and the rows that stand in
// for a project that could not be read.
import type { ErrorRecord } from '../qapRunner';
import { childrenOf, Collapsible, type ProjectFile, type Row } from '../rows';
import { chartColor, nodeKind } from './nodeKinds';

export interface TreeNode {
  readonly type: string;
  readonly name: string;
  readonly qualifiedName?: string;
  readonly children?: readonly TreeNode[];
}

export interface TreeModule {
  readonly name: string;
  readonly origin: string;
  readonly source?: string;
  readonly children?: readonly TreeNode[];
}

export interface TreeAnswer {
  readonly modules?: readonly TreeModule[];
}

const SECURITY_RED = 'charts.red';

export function appSecurityRow(project: ProjectFile): Row {
  return {
    label: 'App security',
    icon: 'shield',
    color: SECURITY_RED,
    tooltip: 'Which module roles each user role has, in every module',
    state: Collapsible.None,
    command: { command: 'qap.openAppSecurity', arguments: [project] },
  };
}

function moduleSecurityRow(project: ProjectFile, module: string): Row {
  return {
    label: 'Security',
    icon: 'shield',
    color: SECURITY_RED,
    tooltip: `Which module roles of ${module} may open its pages, run its flows and use its entities`,
    state: Collapsible.None,
    command: { command: 'qap.openSecurity', arguments: [project, module] },
  };
}

export function nodeRow(project: ProjectFile, node: TreeNode): Row {
  const kind = nodeKind(node.type);
  const children = (node.children ?? []).map((child) => nodeRow(project, child));
  return {
    label: node.name,
    icon: kind.icon,
    color: chartColor(kind.color),
    tooltip: node.qualifiedName ? `${kind.label} ${node.qualifiedName}` : node.name,
    state: children.length > 0 ? Collapsible.Collapsed : Collapsible.None,
    command:
      kind.open && node.qualifiedName !== undefined
        ? { command: kind.open, arguments: [project, node.qualifiedName, node.type] }
        : undefined,
    children: children.length > 0 ? childrenOf(children) : undefined,
  };
}

export function moduleRow(project: ProjectFile, module: TreeModule): Row {
  const children = [
    ...(module.origin === 'system' ? [] : [moduleSecurityRow(project, module.name)]),
    ...(module.children ?? []).map((node) => nodeRow(project, node)),
  ];
  return {
    label: module.name,
    icon: 'package',
    tooltip: module.source ? `${module.name} (${module.source})` : module.name,
    state: children.length > 0 ? Collapsible.Collapsed : Collapsible.None,
    children: children.length > 0 ? childrenOf(children) : undefined,
  };
}

/** The rows of a project that qap could read. */
export function projectContentRows(project: ProjectFile, answer: TreeAnswer): Row[] {
  const modules = answer.modules ?? [];
  const byOrigin = (origin: string) => modules.filter((module) => module.origin === origin).map((module) => moduleRow(project, module));
  const marketplace = byOrigin('marketplace');
  return [
    appSecurityRow(project),
    ...byOrigin('own'),
    ...(marketplace.length > 0
      ? [{ label: 'Marketplace modules', icon: 'library', state: Collapsible.Collapsed, children: childrenOf(marketplace) } satisfies Row]
      : []),
    ...byOrigin('system'),
  ];
}

/** A message cut after each "." followed by white space, and at line breaks; empty pieces dropped. */
export function sentences(message: string): string[] {
  return message
    .split(/\r?\n|(?<=\.)\s+/)
    .map((piece) => piece.trim())
    .filter((piece) => piece !== '');
}

/** What the App Explorer shows for a project that could not be read. */
export function explorerErrorRows(error: ErrorRecord): Row[] {
  const rows: Row[] = [
    {
      label: 'Could not read the project',
      icon: 'error',
      tooltip: error.message,
      state: Collapsible.Expanded,
      children: childrenOf(sentences(error.message).map((sentence) => ({ label: sentence, tooltip: error.message, state: Collapsible.None }))),
    },
  ];
  if (error.link) {
    rows.push({
      label: error.link.text,
      icon: 'link-external',
      state: Collapsible.None,
      command: { command: 'vscode.open', arguments: [error.link.url] },
    });
  }
  rows.push({ label: 'Try again', icon: 'refresh', state: Collapsible.None, command: { command: 'qap.refreshExplorer' } });
  return rows;
}
