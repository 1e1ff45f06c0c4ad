// The nodes of one tree view: loading on demand, what is open, and refreshes that never let an
// older answer draw over a newer one. No DOM here: the section draws through the hooks.
import { TreeItemCollapsibleState, type TreeRow } from './treeItem';

export interface TreeSource<E> {
  /** The children of an element, or the roots, each with its row. */
  children(element: E | undefined): Promise<Array<{ element: E; row: TreeRow }>>;
}

export interface TreeNode<E> {
  readonly element: E;
  readonly row: TreeRow;
  readonly key: string;
  readonly depth: number;
  open: boolean;
  children: TreeNode<E>[] | undefined;
  loading: boolean;
}

export interface TreeModelHooks {
  draw(): void;
  /** A refresh failed: the tree shows the message in place of its rows. */
  failed(message: string): void;
  busy(on: boolean): void;
}

/** The mark in the expanded keys of a node that the user closed. */
const CLOSED = '!';

export class TreeModel<E> {
  roots: TreeNode<E>[] | undefined;
  /** Keys of open nodes, and "!" + the key of each node the user closed. */
  readonly expanded = new Set<string>();
  selected: string | undefined;
  version = 0;

  constructor(
    private readonly source: TreeSource<E>,
    private readonly hooks: TreeModelHooks,
  ) {}

  async refresh(): Promise<void> {
    const version = ++this.version;
    const current = () => version === this.version;
    this.hooks.busy(true);
    try {
      const read = await this.source.children(undefined);
      if (!current()) return;
      this.roots = read.map(({ element, row }) => this.makeNode(element, row, '', 0));
      await this.loadOpen(this.roots, current);
      if (!current()) return;
      this.hooks.draw();
    } catch (error) {
      if (!current()) return;
      this.roots = [];
      this.hooks.failed(error instanceof Error ? error.message : String(error));
    } finally {
      if (current()) this.hooks.busy(false);
    }
  }

  /** Opens a closed node, closes an open one; a leaf stays as it is. */
  toggle(node: TreeNode<E>): void {
    if (node.row.collapsibleState === TreeItemCollapsibleState.None) return;
    node.open = !node.open;
    if (node.open) {
      this.expanded.add(node.key);
      this.expanded.delete(CLOSED + node.key);
    } else {
      this.expanded.delete(node.key);
      this.expanded.add(CLOSED + node.key);
    }
    if (node.open && !node.children && !node.loading) {
      this.hooks.draw();
      // A failure leaves the node open and empty; closing and opening it reads again.
      this.load(node)
        .then(() => this.loadOpen(node.children ?? []))
        .catch((error: unknown) => console.error(error))
        .finally(() => this.hooks.draw());
    }
    this.hooks.draw();
  }

  /** Closes every loaded node and forgets what the user opened and closed. */
  collapseAll(): void {
    this.expanded.clear();
    const close = (nodes: readonly TreeNode<E>[] | undefined): void => {
      for (const node of nodes ?? []) {
        node.open = false;
        close(node.children);
      }
    };
    close(this.roots);
    this.hooks.draw();
  }

  /**
   * The roots in order, each followed by the visible rows of its children when open and loaded;
   * each with its place among its siblings (from 1) and their number.
   */
  visibleRows(): Array<{ node: TreeNode<E>; position: number; siblings: number }> {
    const rows: Array<{ node: TreeNode<E>; position: number; siblings: number }> = [];
    const walk = (nodes: readonly TreeNode<E>[]): void => {
      nodes.forEach((node, index) => {
        rows.push({ node, position: index + 1, siblings: nodes.length });
        if (node.open && node.children) walk(node.children);
      });
    };
    walk(this.roots ?? []);
    return rows;
  }

  private makeNode(element: E, row: TreeRow, parentKey: string, depth: number): TreeNode<E> {
    const key = `${parentKey}/${row.id ?? row.label}`;
    const leaf = row.collapsibleState === TreeItemCollapsibleState.None;
    const open =
      !leaf &&
      (this.expanded.has(key) || (row.collapsibleState === TreeItemCollapsibleState.Expanded && !this.expanded.has(CLOSED + key)));
    if (open) this.expanded.add(key);
    return { element, row, key, depth, open, children: undefined, loading: false };
  }

  /** Reads a node's children; `current` false by the time they arrive means they are dropped. */
  private async load(node: TreeNode<E>, current: () => boolean = () => true): Promise<void> {
    node.loading = true;
    try {
      const read = await this.source.children(node.element);
      if (!current()) return;
      node.children = read.map(({ element, row }) => this.makeNode(element, row, node.key, node.depth + 1));
    } finally {
      node.loading = false;
    }
  }

  /** Loads the children of every open node and of theirs, all branches at the same time. */
  private async loadOpen(nodes: readonly TreeNode<E>[], current: () => boolean = () => true): Promise<void> {
    await Promise.all(
      nodes
        .filter((node) => node.open && !node.children)
        .map(async (node) => {
          if (!current()) return;
          await this.load(node, current);
          if (current()) await this.loadOpen(node.children ?? [], current);
        }),
    );
  }
}
