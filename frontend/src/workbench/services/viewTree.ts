// The tree of a view section: the visible nodes drawn as rows, only those in view in the DOM (a
// folder of thousands of documents opens as fast as one of ten), the pointer and the keys.
import { TreeItemCollapsibleState } from '../base/treeItem';
import type { TreeModel, TreeNode } from '../base/treeModel';
import { actionButton } from '../browser/actionButton';
import { ContextMenu } from '../browser/contextMenu';
import { el, icon } from '../browser/dom';
import { VirtualList } from '../browser/virtualList';
import { commandIconName, commandShortLabel } from '../contrib/commandInfo';
import { runCommand } from './commands';
import { contextMenuGroups, menuEntries, type MenuEntry } from './menus';
import { welcomeContent } from './viewWelcome';

const INDENT_PX = 8;
/** As tall as a row in workbench.css. */
const ROW_HEIGHT_PX = 22;
const OVERSCAN_ROWS = 10;

export function menuButton(entry: MenuEntry, ...args: unknown[]): HTMLButtonElement {
  return actionButton(commandIconName(entry.command) ?? 'circle', commandShortLabel(entry.command), () =>
    runCommand(entry.command, ...args),
  );
}

const isLeaf = (node: TreeNode<unknown>) => node.row.collapsibleState === TreeItemCollapsibleState.None;

export class ViewTree<E> {
  readonly element: HTMLElement;
  private readonly list: VirtualList;
  private visible: Array<{ node: TreeNode<E>; position: number; siblings: number }> = [];
  /** The row menus of this drawing, by context value. */
  private menus = new Map<string, MenuEntry[]>();
  /** The welcome text or the failure that stands in place of the rows. */
  private notice: HTMLElement | undefined;

  constructor(
    private readonly viewId: string,
    title: string,
    private readonly model: TreeModel<E>,
  ) {
    this.element = el('div.tree', { role: 'tree', tabindex: '0', 'aria-label': title });
    this.list = new VirtualList(this.element, {
      spacerClass: 'tree-rows',
      createRow: () => el('div.tree-row', { role: 'treeitem' }),
      render: (row, index) => this.fill(row, index),
      rowHeight: ROW_HEIGHT_PX,
      // Until the tree has been laid out, as tall as the window at most.
      viewportHeight: window.innerHeight,
      overscan: OVERSCAN_ROWS,
    });
    if (typeof ResizeObserver === 'function') {
      new ResizeObserver((entries) => {
        for (const entry of entries) this.list.layout(entry.contentRect.height);
      }).observe(this.element);
    }
    this.element.addEventListener('keydown', (event) => this.onKey(event));
    this.element.addEventListener('click', (event) => this.onPointer(event));
    this.element.addEventListener('dblclick', (event) => this.onPointer(event));
    this.element.addEventListener('contextmenu', (event) => this.onPointer(event));
  }

  /** The visible nodes as rows, or the welcome content when there are none. */
  draw(): void {
    const roots = this.model.roots;
    if (roots === undefined) return;
    if (!roots.length) {
      this.showNotice(welcomeContent(this.viewId));
      return;
    }
    this.notice?.remove();
    this.notice = undefined;
    this.menus = new Map();
    this.visible = this.model.visibleRows();
    this.list.setCount(this.visible.length);
    const selected = this.selectedPosition();
    if (selected >= 0) this.element.setAttribute('aria-activedescendant', this.rowId(selected));
    else this.element.removeAttribute('aria-activedescendant');
  }

  /** Content in place of the rows, until the next drawing of rows. */
  showNotice(content: HTMLElement): void {
    this.visible = [];
    this.list.setCount(0);
    this.element.removeAttribute('aria-activedescendant');
    this.notice?.remove();
    this.notice = content;
    this.element.append(content);
  }

  private rowId(position: number): string {
    return `${this.viewId}-row-${position}`;
  }

  private selectedPosition(): number {
    return this.visible.findIndex(({ node }) => node.key === this.model.selected);
  }

  private entriesFor(contextValue: string): MenuEntry[] {
    let entries = this.menus.get(contextValue);
    if (!entries) this.menus.set(contextValue, (entries = menuEntries('view/item/context', { view: this.viewId, viewItem: contextValue })));
    return entries;
  }

  private fill(element: HTMLElement, position: number): void {
    const { node, position: place, siblings } = this.visible[position];
    const { row } = node;
    const leaf = isLeaf(node);
    element.id = this.rowId(position);
    element.classList.toggle('selected', node.key === this.model.selected);
    element.setAttribute('aria-level', String(node.depth + 1));
    element.setAttribute('aria-posinset', String(place));
    element.setAttribute('aria-setsize', String(siblings));
    if (leaf) element.removeAttribute('aria-expanded');
    else element.setAttribute('aria-expanded', String(node.open));
    element.title = row.tooltip ?? row.label;
    element.style.paddingLeft = `${node.depth * INDENT_PX + 4}px`;

    const parts: Node[] = [];
    for (let level = 0; level < node.depth; level++) {
      const guide = el('span.indent-guide');
      guide.style.left = `${level * INDENT_PX + 12}px`;
      parts.push(guide);
    }
    const twistie = el('span.twistie');
    if (!leaf) twistie.append(node.loading ? icon('loading', { spin: true }) : icon(node.open ? 'chevron-down' : 'chevron-right'));
    parts.push(twistie);
    if (row.icon) parts.push(el('span.row-icon', {}, icon(row.icon.id, { color: row.icon.color })));
    parts.push(el('span.row-label', {}, row.label));
    if (row.description) parts.push(el('span.row-description', {}, row.description));
    const inline = this.entriesFor(row.contextValue ?? '').filter((entry) => entry.group.startsWith('inline'));
    if (inline.length) parts.push(el('span.row-actions', {}, ...inline.map((entry) => menuButton(entry, node.element))));
    element.replaceChildren(...parts);
  }

  /** A press on a row: the twistie toggles, the row activates, a double click opens, a right click shows the menu. */
  private onPointer(event: MouseEvent): void {
    const target = event.target as Element | null;
    const rowElement = target?.closest('.tree-row');
    const position = rowElement ? this.list.indexOf(rowElement) : undefined;
    const node = position === undefined ? undefined : this.visible[position]?.node;
    if (!node) return;
    if (event.type === 'contextmenu') {
      event.preventDefault();
      this.select(node);
      const others = this.entriesFor(node.row.contextValue ?? '').filter((entry) => !entry.group.startsWith('inline'));
      ContextMenu.show(event.clientX, event.clientY, contextMenuGroups(others, node.element));
    } else if (event.type === 'dblclick') {
      if (node.row.command && !isLeaf(node)) this.model.toggle(node);
    } else if (target?.closest('.twistie')) {
      this.model.toggle(node);
    } else {
      this.activate(node);
    }
  }

  private select(node: TreeNode<E>): void {
    this.model.selected = node.key;
    this.draw();
    this.element.focus({ preventScroll: true });
  }

  private activate(node: TreeNode<E>): void {
    this.select(node);
    const command = node.row.command;
    if (command) runCommand(command.command, ...(command.arguments ?? []));
    else this.model.toggle(node);
  }

  private onKey(event: KeyboardEvent): void {
    const keys = ['ArrowDown', 'ArrowUp', 'ArrowRight', 'ArrowLeft', 'Enter'];
    if (!keys.includes(event.key) || event.target !== this.element) return;
    event.preventDefault();
    const rows = this.visible.map((entry) => entry.node);
    if (!rows.length) return;
    const position = this.selectedPosition();
    const selected = rows[position];

    if (event.key === 'ArrowDown') this.selectVisible(Math.min(position + 1, rows.length - 1));
    else if (event.key === 'ArrowUp') this.selectVisible(Math.max(position - 1, 0));
    else if (event.key === 'ArrowRight') {
      if (selected && !isLeaf(selected) && !selected.open) this.model.toggle(selected);
    } else if (event.key === 'ArrowLeft') {
      if (selected?.open) this.model.toggle(selected);
      else {
        let parent = position - 1;
        while (parent > 0 && selected && rows[parent].depth >= selected.depth) parent--;
        this.selectVisible(Math.max(parent, 0));
      }
    } else if (event.key === 'Enter' && selected) this.activate(selected);
  }

  private selectVisible(position: number): void {
    this.select(this.visible[position].node);
    this.list.reveal(position);
  }
}
