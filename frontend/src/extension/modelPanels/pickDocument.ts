// Picking a flow or a page: the quick pick shows at once while the list is read, grouped by
// where the documents come from.
import * as vscode from 'vscode';
import { nodeKind } from '../appExplorer/nodeKinds';
import { showErrorRecord } from '../errorMessages';
import { escapeIconMarks } from '../iconMarks';
import { isErrorRecord, type RunContext } from '../qapRunner';
import { withProject } from '../runContext';

/** An element of the flow and page lists, as far as the pickers read it. */
export interface ListItem {
  readonly origin?: string;
  readonly name?: string;
  readonly module?: string;
  readonly folder?: string;
  readonly excluded?: boolean;
  readonly kind?: string;
  readonly qualifiedName?: string;
}

export type ListQuery = (run: RunContext) => Promise<unknown>;

/** The codicon of an item. */
export type IconRule = (item: ListItem) => string;

/** The codicon of the item's kind, as the App Explorer shows it. */
export const kindIcon: IconRule = (item) => nodeKind(String(item.kind ?? '')).icon;

interface PickItem extends vscode.QuickPickItem {
  readonly item?: ListItem;
}

const GROUPS: readonly (readonly [string, string])[] = [
  ['own', 'Own modules'],
  ['marketplace', 'Marketplace'],
  ['system', 'Mendix'],
];

function described(item: ListItem): string {
  const parts = [item.module, item.folder, item.excluded === true ? 'excluded' : undefined];
  return parts.filter((part): part is string => typeof part === 'string' && part !== '').join(' · ');
}

/**
 * The items by origin under their separators, each group in the list's order; empty groups are
 * left out. An item of another origin counts as the project's own, so that it can still be picked.
 */
export function pickItems(list: readonly unknown[], icon: IconRule): PickItem[] {
  const items = list.filter((value): value is ListItem => !!value && typeof value === 'object');
  const known = new Set(GROUPS.map(([origin]) => origin));
  const originOf = (item: ListItem) => (typeof item.origin === 'string' && known.has(item.origin) ? item.origin : 'own');
  return GROUPS.flatMap(([origin, label]) => {
    const group = items.filter((item) => originOf(item) === origin);
    if (group.length === 0) return [];
    return [
      { label, kind: vscode.QuickPickItemKind.Separator },
      ...group.map((item) => ({
        label: escapeIconMarks(String(item.name ?? item.qualifiedName ?? '')),
        description: described(item),
        iconPath: new vscode.ThemeIcon(icon(item)),
        item,
      })),
    ];
  });
}

export async function pickDocument(
  context: vscode.ExtensionContext,
  project: vscode.Uri,
  placeholder: string,
  query: ListQuery,
  icon: IconRule,
): Promise<ListItem | undefined> {
  const cancel = new vscode.CancellationTokenSource();
  const items = withProject(context, project, query).then((answer) => {
    if (isErrorRecord(answer)) {
      void showErrorRecord(answer);
      cancel.cancel();
      return [];
    }
    return pickItems(Array.isArray(answer) ? answer : [], icon);
  });
  try {
    const picked = await vscode.window.showQuickPick(items, { placeHolder: placeholder, matchOnDescription: true }, cancel.token);
    return picked && !Array.isArray(picked) ? (picked as PickItem).item : undefined;
  } finally {
    cancel.dispose();
  }
}
