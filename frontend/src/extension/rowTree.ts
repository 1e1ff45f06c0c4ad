// A tree data provider over plain rows: the roots come from a function, each row reads its own
// children, and `refresh` makes the view read everything again.
import * as vscode from 'vscode';
import type { Row } from './rows';

export function treeItemOf(row: Row): vscode.TreeItem {
  const item = new vscode.TreeItem(row.label, row.state);
  if (row.description !== undefined) item.description = row.description;
  if (row.icon) item.iconPath = new vscode.ThemeIcon(row.icon, row.color ? new vscode.ThemeColor(row.color) : undefined);
  if (typeof row.tooltip === 'string') item.tooltip = row.tooltip;
  else if (row.tooltip) {
    const markdown = new vscode.MarkdownString();
    for (const piece of row.tooltip) {
      if ('text' in piece) markdown.appendText(piece.text);
      else markdown.appendMarkdown(piece.markdown);
    }
    item.tooltip = markdown;
  }
  if (row.command) item.command = { command: row.command.command, title: row.label, arguments: [...(row.command.arguments ?? [])] };
  if (row.contextValue) item.contextValue = row.contextValue;
  if (row.id) item.id = row.id;
  return item;
}

export class RowTreeProvider implements vscode.TreeDataProvider<Row> {
  private readonly changes = new vscode.EventEmitter<void>();
  readonly onDidChangeTreeData = this.changes.event;

  constructor(private readonly roots: () => Promise<readonly Row[]>) {}

  refresh(): void {
    this.changes.fire();
  }

  async getChildren(row?: Row): Promise<Row[]> {
    return [...(await (row ? (row.children?.() ?? []) : this.roots()))];
  }

  getTreeItem(row: Row): vscode.TreeItem {
    return treeItemOf(row);
  }
}
