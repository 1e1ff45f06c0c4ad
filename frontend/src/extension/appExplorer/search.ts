// "Search App Explorer": a quick pick over every openable document and entity of the open
// projects. Each project's entries are read once and kept until the project changes on disk.
import * as vscode from 'vscode';
import { escapeIconMarks } from '../iconMarks';
import { findProjects } from '../projects';
import { isErrorRecord } from '../qapRunner';
import { domainModel, projectTree } from '../queries';
import { onProjectFileEvents, PROJECT_FILES_GLOB } from '../refresh';
import { withProject } from '../runContext';
import type { TreeAnswer } from './explorerRows';
import { searchEntries, searchLabel, type DomainModelEntity, type SearchEntry } from './searchEntries';

interface SearchItem extends vscode.QuickPickItem {
  readonly project: vscode.Uri;
  readonly entry: SearchEntry;
}

export class ExplorerSearch {
  /** Per project path, its entries, pending or finished. */
  private readonly cache = new Map<string, Promise<SearchEntry[]>>();

  constructor(private readonly context: vscode.ExtensionContext) {}

  clear(): void {
    this.cache.clear();
  }

  entriesOf(project: vscode.Uri): Promise<SearchEntry[]> {
    const key = project.fsPath;
    const cached = this.cache.get(key);
    if (cached) return cached;
    const pending: Promise<SearchEntry[]> = this.read(project).then((entries) => {
      if (entries) return entries;
      // Nothing to keep: the next search asks again.
      if (this.cache.get(key) === pending) this.cache.delete(key);
      return [];
    });
    this.cache.set(key, pending);
    return pending;
  }

  /** The entries, or none when the tree could not be read; a failed domain model leaves the tree's. */
  private async read(project: vscode.Uri): Promise<SearchEntry[] | undefined> {
    const [tree, model] = await Promise.all([withProject(this.context, project, projectTree), withProject(this.context, project, domainModel)]);
    if (isErrorRecord(tree)) return undefined;
    const entities = isErrorRecord(model) ? [] : ((model.entities as DomainModelEntity[] | undefined) ?? []);
    return searchEntries(tree as TreeAnswer, entities);
  }

  async show(): Promise<void> {
    const pick = vscode.window.createQuickPick<SearchItem>();
    pick.placeholder = 'Search the App Explorer: entities, microflows, pages and more';
    pick.matchOnDescription = true;
    pick.busy = true;
    pick.onDidAccept(() => {
      const chosen = pick.selectedItems[0];
      if (!chosen) return;
      pick.hide();
      const { entry, project } = chosen;
      void vscode.commands.executeCommand(entry.open, project, entry.qualifiedName, entry.kind).then(undefined, (failure: unknown) => {
        void vscode.window.showErrorMessage(escapeIconMarks(failure instanceof Error ? failure.message : String(failure)));
      });
    });
    let hidden = false;
    pick.onDidHide(() => {
      hidden = true;
      pick.dispose();
    });
    pick.show();

    const { main } = await findProjects();
    const perProject = await Promise.all(main.map(async (project) => ({ project, entries: await this.entriesOf(project) })));
    if (hidden) return;
    pick.items = perProject.flatMap(({ project, entries }) =>
      entries.map((entry) => ({ label: searchLabel(entry), description: entry.description, project, entry })),
    );
    pick.busy = false;
  }
}

export function registerExplorerSearch(context: vscode.ExtensionContext): ExplorerSearch {
  const search = new ExplorerSearch(context);
  context.subscriptions.push(
    vscode.commands.registerCommand('qap.searchExplorer', () => search.show()),
    onProjectFileEvents(PROJECT_FILES_GLOB, () => search.clear()),
    vscode.workspace.onDidChangeWorkspaceFolders(() => search.clear()),
  );
  return search;
}
