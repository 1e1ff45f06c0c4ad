// One tree view's section in the side bar: its header with the contributed buttons, and the tree
// it draws from its model.
import { TreeItemCollapsibleState } from '../base/treeItem';
import { TreeModel, type TreeNode, type TreeSource } from '../base/treeModel';
import { actionButton } from '../browser/actionButton';
import { ContextMenu } from '../browser/contextMenu';
import { el, icon } from '../browser/dom';
import { commandIconName, commandShortLabel } from '../contrib/commandInfo';
import { runCommand } from './commands';
import { contextKeys } from './contextKeys';
import { contextMenuGroups, menuEntries, type MenuEntry } from './menus';
import { failureContent, welcomeContent } from './viewWelcome';

const INDENT_PX = 8;

function menuButton(entry: MenuEntry, ...args: unknown[]): HTMLButtonElement {
  return actionButton(commandIconName(entry.command) ?? 'circle', commandShortLabel(entry.command), () =>
    runCommand(entry.command, ...args),
  );
}

export class ViewPane<E = unknown> {
  readonly element: HTMLElement;
  readonly model: TreeModel<E>;
  private readonly header: HTMLElement;
  private readonly twistie: HTMLElement;
  private readonly countBadge: HTMLElement;
  private readonly actions: HTMLElement;
  private readonly progress: HTMLElement;
  private readonly tree: HTMLElement;
  private badgeValue: number | undefined;

  constructor(
    readonly id: string,
    readonly title: string,
    source: TreeSource<E>,
    private readonly showCollapseAll: boolean,
    container: HTMLElement,
  ) {
    this.model = new TreeModel(source, {
      draw: () => this.draw(),
      failed: (message) => this.tree.replaceChildren(failureContent(message)),
      busy: (on) => this.progress.classList.toggle('busy', on),
    });

    this.twistie = el('span.pane-twistie', {}, icon('chevron-down'));
    this.countBadge = el('span.count-badge');
    this.countBadge.hidden = true;
    this.actions = el('div.actions');
    this.header = el(
      'div.pane-header',
      { tabindex: '0', role: 'button', 'aria-expanded': 'true' },
      this.twistie,
      el('h3', {}, title),
      this.countBadge,
      this.actions,
    );
    this.progress = el('div.progress-bit');
    this.tree = el('div.tree', { role: 'tree', tabindex: '0', 'aria-label': title });
    this.element = el('section.pane.expanded', {}, this.header, el('div.pane-body', {}, this.progress, this.tree));
    container.append(this.element);

    this.header.addEventListener('click', () => this.toggleSection());
    this.header.addEventListener('keydown', (event) => {
      if (event.target !== this.header || (event.key !== 'Enter' && event.key !== ' ')) return;
      event.preventDefault();
      this.toggleSection();
    });
    this.tree.addEventListener('keydown', (event) => this.onKey(event));
    contextKeys.onDidChange(() => {
      this.drawActions();
      if (this.model.roots?.length === 0) this.draw();
    });
    this.drawActions();
  }

  get expanded(): boolean {
    return this.element.classList.contains('expanded');
  }

  get badge(): number | undefined {
    return this.badgeValue;
  }

  setBadge(value: number | undefined, tooltip: string | undefined): void {
    this.badgeValue = value;
    this.countBadge.textContent = value === undefined ? '' : String(value);
    if (tooltip) this.countBadge.title = tooltip;
    else this.countBadge.removeAttribute('title');
    this.countBadge.hidden = !value;
  }

  refresh(): Promise<void> {
    return this.model.refresh();
  }

  private toggleSection(): void {
    const open = !this.expanded;
    this.element.classList.toggle('expanded', open);
    this.header.setAttribute('aria-expanded', String(open));
    this.twistie.replaceChildren(icon(open ? 'chevron-down' : 'chevron-right'));
    if (open && this.model.roots === undefined) void this.refresh();
  }

  private drawActions(): void {
    const entries = menuEntries('view/title', { view: this.id });
    const navigation = entries.filter((entry) => entry.group === 'navigation');
    const others = entries.filter((entry) => entry.group !== 'navigation');
    const buttons = navigation.map((entry) => menuButton(entry));
    if (this.showCollapseAll) buttons.push(actionButton('collapse-all', 'Collapse All', () => this.model.collapseAll()));
    if (others.length) {
      const more = actionButton('ellipsis', 'Views and More Actions...', () => {
        const rect = more.getBoundingClientRect();
        ContextMenu.show(rect.left, rect.bottom, contextMenuGroups(others));
      });
      buttons.push(more);
    }
    this.actions.replaceChildren(...buttons);
  }

  private draw(): void {
    const roots = this.model.roots;
    if (roots === undefined) return;
    if (!roots.length) {
      this.tree.replaceChildren(welcomeContent(this.id));
      return;
    }
    const menus = new Map<string, MenuEntry[]>();
    const entriesFor = (contextValue: string): MenuEntry[] => {
      let entries = menus.get(contextValue);
      if (!entries) menus.set(contextValue, (entries = menuEntries('view/item/context', { view: this.id, viewItem: contextValue })));
      return entries;
    };
    this.tree.replaceChildren(...this.model.visibleNodes().map((node) => this.rowElement(node, entriesFor(node.row.contextValue ?? ''))));
  }

  private rowElement(node: TreeNode<E>, entries: readonly MenuEntry[]): HTMLElement {
    const { row } = node;
    const leaf = row.collapsibleState === TreeItemCollapsibleState.None;
    const element = el('div.tree-row', {
      role: 'treeitem',
      'aria-level': String(node.depth + 1),
      'aria-expanded': leaf ? undefined : String(node.open),
      title: row.tooltip ?? row.label,
    });
    if (node.key === this.model.selected) element.classList.add('selected');
    element.style.paddingLeft = `${node.depth * INDENT_PX + 4}px`;
    for (let level = 0; level < node.depth; level++) {
      const guide = el('span.indent-guide');
      guide.style.left = `${level * INDENT_PX + 12}px`;
      element.append(guide);
    }

    const twistie = el('span.twistie');
    if (!leaf) {
      twistie.append(node.loading ? icon('loading', { spin: true }) : icon(node.open ? 'chevron-down' : 'chevron-right'));
    }
    twistie.addEventListener('click', (event) => {
      event.stopPropagation();
      this.model.toggle(node);
    });
    element.append(twistie);
    if (row.icon) element.append(el('span.row-icon', {}, icon(row.icon.id, { color: row.icon.color })));
    element.append(el('span.row-label', {}, row.label));
    if (row.description) element.append(el('span.row-description', {}, row.description));

    const inline = entries.filter((entry) => entry.group.startsWith('inline'));
    const others = entries.filter((entry) => !entry.group.startsWith('inline'));
    if (inline.length) element.append(el('span.row-actions', {}, ...inline.map((entry) => menuButton(entry, node.element))));

    element.addEventListener('click', () => this.activate(node));
    element.addEventListener('dblclick', () => {
      if (row.command && !leaf) this.model.toggle(node);
    });
    element.addEventListener('contextmenu', (event) => {
      event.preventDefault();
      this.select(node);
      ContextMenu.show(event.clientX, event.clientY, contextMenuGroups(others, node.element));
    });
    return element;
  }

  private select(node: TreeNode<E>): void {
    this.model.selected = node.key;
    this.draw();
    this.tree.focus({ preventScroll: true });
  }

  private activate(node: TreeNode<E>): void {
    this.select(node);
    const command = node.row.command;
    if (command) runCommand(command.command, ...(command.arguments ?? []));
    else this.model.toggle(node);
  }

  private onKey(event: KeyboardEvent): void {
    const keys = ['ArrowDown', 'ArrowUp', 'ArrowRight', 'ArrowLeft', 'Enter'];
    if (!keys.includes(event.key) || event.target !== this.tree) return;
    event.preventDefault();
    const rows = this.model.visibleNodes();
    if (!rows.length) return;
    const position = rows.findIndex((node) => node.key === this.model.selected);
    const selected = rows[position];
    const canOpen = (node: TreeNode<E>) => node.row.collapsibleState !== TreeItemCollapsibleState.None;

    if (event.key === 'ArrowDown') this.selectVisible(rows[Math.min(position + 1, rows.length - 1)]);
    else if (event.key === 'ArrowUp') this.selectVisible(rows[Math.max(position - 1, 0)]);
    else if (event.key === 'ArrowRight') {
      if (selected && canOpen(selected) && !selected.open) this.model.toggle(selected);
    } else if (event.key === 'ArrowLeft') {
      if (selected?.open) this.model.toggle(selected);
      else {
        const parent = rows.slice(0, Math.max(position, 0)).reverse().find((node) => selected && node.depth < selected.depth);
        this.selectVisible(parent ?? rows[0]);
      }
    } else if (event.key === 'Enter' && selected) this.activate(selected);
  }

  private selectVisible(node: TreeNode<E>): void {
    this.select(node);
    const index = this.model.visibleNodes().indexOf(node);
    (this.tree.children[index] as HTMLElement | undefined)?.scrollIntoView?.({ block: 'nearest' });
  }
}
