// What a tree-data provider hands the workbench for each element.
import { plainTooltip, type MarkdownString } from './markdown';
import { ThemeIcon } from './themables';

export const TreeItemCollapsibleState = Object.freeze({ None: 0, Collapsed: 1, Expanded: 2 } as const);
export type TreeItemCollapsibleState = (typeof TreeItemCollapsibleState)[keyof typeof TreeItemCollapsibleState];

export interface TreeItemLabel {
  label: string;
}

export interface Command {
  command: string;
  title?: string;
  arguments?: unknown[];
}

export class TreeItem {
  description?: string | boolean;
  tooltip?: string | MarkdownString;
  iconPath?: unknown;
  command?: Command;
  contextValue?: string;
  id?: string;
  resourceUri?: unknown;

  constructor(
    public label: string | TreeItemLabel,
    public collapsibleState: TreeItemCollapsibleState = TreeItemCollapsibleState.None,
  ) {}
}

/** What a section draws of an item, taken when the item is read. */
export interface TreeRow {
  readonly label: string;
  readonly description?: string;
  readonly tooltip?: string;
  readonly icon?: { readonly id: string; readonly color?: string };
  readonly collapsibleState: TreeItemCollapsibleState;
  readonly command?: Command;
  readonly contextValue?: string;
  readonly id?: string;
}

function labelText(label: unknown): string {
  if (label && typeof label === 'object' && 'label' in label) return String((label as TreeItemLabel).label);
  return label === undefined || label === null ? '' : String(label);
}

function collapsibleState(value: unknown): TreeItemCollapsibleState {
  return value === 1 || value === 2 ? value : TreeItemCollapsibleState.None;
}

export function treeRow(item: Partial<TreeItem> | null | undefined): TreeRow {
  const source = item ?? {};
  const icon = source.iconPath instanceof ThemeIcon ? source.iconPath : undefined;
  return {
    label: labelText(source.label),
    description: typeof source.description === 'string' ? source.description : undefined,
    tooltip: plainTooltip(source.tooltip),
    icon: icon ? { id: icon.id, color: icon.color?.id } : undefined,
    collapsibleState: collapsibleState(source.collapsibleState),
    command: source.command && typeof source.command.command === 'string' ? source.command : undefined,
    contextValue: typeof source.contextValue === 'string' ? source.contextValue : undefined,
    id: typeof source.id === 'string' ? source.id : undefined,
  };
}
