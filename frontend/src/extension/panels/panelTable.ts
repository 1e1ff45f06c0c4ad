// One panel per view type and project: a second opening reveals the open one and passes it the
// new target; a disposed panel leaves the table.
import type * as vscode from 'vscode';
import { pathKey } from '../paths';

export class PanelTable<P extends { reveal(): void }> {
  private readonly open = new Map<string, P>();

  get(project: vscode.Uri): P | undefined {
    return this.open.get(pathKey(project.fsPath));
  }

  /** The project's panel revealed and given `again`, or a new one made by `create` and entered. */
  openFor(project: vscode.Uri, create: () => P, again?: (panel: P) => void): P {
    const panel = this.get(project);
    if (panel) {
      panel.reveal();
      again?.(panel);
      return panel;
    }
    const created = create();
    this.open.set(pathKey(project.fsPath), created);
    return created;
  }

  /** Only the panel entered for the project is removed, never a newer one. */
  remove(project: vscode.Uri, panel: P): void {
    const key = pathKey(project.fsPath);
    if (this.open.get(key) === panel) this.open.delete(key);
  }

  /** Whether `panel` is the project's open panel. */
  holds(project: vscode.Uri, panel: P): boolean {
    return this.get(project) === panel;
  }
}
