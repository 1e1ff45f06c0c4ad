// The extension's tree views: `createTreeView` and `registerTreeDataProvider` of `window`.
import type { Event } from '../base/event';
import { Disposable } from '../base/lifecycle';
import { treeRow, type TreeItem } from '../base/treeItem';
import type { TreeSource } from '../base/treeModel';
import { setActivityBadge } from '../browser/layout';
import { workbenchParts } from '../browser/layoutParts';
import { manifest } from '../contrib/manifest';
import { ViewPane } from './viewPane';

type Awaitable<T> = T | PromiseLike<T>;

export interface TreeDataProvider<E> {
  getChildren(element?: E): Awaitable<E[] | null | undefined>;
  getTreeItem(element: E): Awaitable<TreeItem>;
  onDidChangeTreeData?: Event<unknown>;
}

export interface TreeViewOptions<E> {
  treeDataProvider: TreeDataProvider<E>;
  showCollapseAll?: boolean;
}

export interface ViewBadge {
  value: number;
  tooltip?: string;
}

export interface TreeView<E> {
  badge: ViewBadge | undefined;
  message: string | undefined;
  title: string | undefined;
  readonly visible: boolean;
  reveal(element: E, options?: unknown): Promise<void>;
  dispose(): void;
}

const panes: ViewPane<unknown>[] = [];

function viewName(id: string): string {
  for (const views of Object.values(manifest.contributes.views)) {
    const view = views.find((candidate) => candidate.id === id);
    if (view) return view.name;
  }
  return id;
}

function sourceOf<E>(provider: TreeDataProvider<E>): TreeSource<E> {
  return {
    async children(element) {
      const elements = (await provider.getChildren(element)) ?? [];
      return Promise.all(elements.map(async (child) => ({ element: child, row: treeRow(await provider.getTreeItem(child)) })));
    },
  };
}

/** The activity badge shows the sum of the badges of the sections in the side bar. */
function showBadgeSum(): void {
  const views = workbenchParts().views;
  setActivityBadge(panes.reduce((sum, pane) => sum + (pane.element.parentElement === views ? (pane.badge ?? 0) : 0), 0));
}

export function createTreeView<E>(viewId: string, options: TreeViewOptions<E>): TreeView<E> {
  const provider = options.treeDataProvider;
  const pane = new ViewPane<E>(viewId, viewName(viewId), sourceOf(provider), !!options.showCollapseAll, workbenchParts().views);
  panes.push(pane as ViewPane<unknown>);

  // Events fired within one task make one refresh, at the end of that task.
  let scheduled = false;
  provider.onDidChangeTreeData?.(() => {
    if (scheduled) return;
    scheduled = true;
    queueMicrotask(() => {
      scheduled = false;
      void pane.refresh();
    });
  });
  void pane.refresh();

  let badge: ViewBadge | undefined;
  return {
    get badge() {
      return badge;
    },
    set badge(value) {
      badge = value;
      const number = typeof value?.value === 'number' ? value.value : undefined;
      pane.setBadge(number, value?.tooltip);
      showBadgeSum();
    },
    message: undefined,
    title: undefined,
    visible: true,
    reveal: () => Promise.resolve(),
    dispose: () => {},
  };
}

/** The same as `createTreeView` with only the provider; the section lives as long as the page. */
export function registerTreeDataProvider<E>(viewId: string, treeDataProvider: TreeDataProvider<E>): Disposable {
  createTreeView(viewId, { treeDataProvider });
  return new Disposable(() => {});
}
