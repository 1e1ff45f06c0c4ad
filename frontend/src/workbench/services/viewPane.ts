// One tree view's section in the side bar: its header with the contributed buttons, and the tree
// it draws from its model.
import { TreeModel, type TreeSource } from '../base/treeModel';
import { actionButton } from '../browser/actionButton';
import { ContextMenu } from '../browser/contextMenu';
import { el, icon } from '../browser/dom';
import { contextKeys } from './contextKeys';
import { contextMenuGroups, menuEntries } from './menus';
import { failureContent } from './viewWelcome';
import { menuButton, ViewTree } from './viewTree';

export class ViewPane<E = unknown> {
  readonly element: HTMLElement;
  readonly model: TreeModel<E>;
  private readonly header: HTMLElement;
  private readonly twistie: HTMLElement;
  private readonly countBadge: HTMLElement;
  private readonly actions: HTMLElement;
  private readonly progress: HTMLElement;
  private readonly tree: ViewTree<E>;
  private badgeValue: number | undefined;

  constructor(
    readonly id: string,
    readonly title: string,
    source: TreeSource<E>,
    private readonly showCollapseAll: boolean,
    container: HTMLElement,
  ) {
    this.model = new TreeModel(source, {
      draw: () => this.tree.draw(),
      failed: (message) => this.tree.showNotice(failureContent(message)),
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
    this.tree = new ViewTree(id, title, this.model);
    this.element = el('section.pane.expanded', {}, this.header, el('div.pane-body', {}, this.progress, this.tree.element));
    container.append(this.element);

    this.header.addEventListener('click', () => this.toggleSection());
    this.header.addEventListener('keydown', (event) => {
      if (event.target !== this.header || (event.key !== 'Enter' && event.key !== ' ')) return;
      event.preventDefault();
      this.toggleSection();
    });
    contextKeys.onDidChange(() => {
      this.drawActions();
      if (this.model.roots?.length === 0) this.tree.draw();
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
}
