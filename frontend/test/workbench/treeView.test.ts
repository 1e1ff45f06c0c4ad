import { strict as assert } from 'node:assert';
import { afterEach, beforeEach, describe, test } from 'node:test';
import { EventEmitter } from '../../src/workbench/base/event';
import { MarkdownString } from '../../src/workbench/base/markdown';
import { ThemeColor, ThemeIcon } from '../../src/workbench/base/themables';
import { TreeItem, TreeItemCollapsibleState } from '../../src/workbench/base/treeItem';
import { ContextMenu } from '../../src/workbench/browser/contextMenu';
import { registerCommand } from '../../src/workbench/services/commands';
import { contextKeys } from '../../src/workbench/services/contextKeys';
import { createTreeView, type TreeDataProvider, type TreeView } from '../../src/workbench/services/treeViews';
import { installWorkbench, key, press, settle, texts, type TestPage } from '../dom';

const { None, Collapsed, Expanded } = TreeItemCollapsibleState;

/** A tree of labels: each node is its label, its state and its children. */
interface Spec {
  label: string;
  state?: TreeItemCollapsibleState;
  children?: Spec[];
  item?: Partial<TreeItem>;
}

class Provider implements TreeDataProvider<Spec> {
  readonly changed = new EventEmitter<void>();
  readonly onDidChangeTreeData = this.changed.event;
  reads: string[] = [];
  /** When set, each read waits for the test to let it go. */
  gate: ((label: string) => Promise<void>) | undefined;
  failWith: string | undefined;

  constructor(public roots: Spec[]) {}

  async getChildren(element?: Spec): Promise<Spec[]> {
    const name = element?.label ?? '(roots)';
    this.reads.push(name);
    const children = element ? (element.children ?? []) : this.roots;
    await this.gate?.(name);
    if (this.failWith) throw new Error(this.failWith);
    return children;
  }

  getTreeItem(element: Spec): TreeItem {
    const item = new TreeItem(element.label, element.state ?? (element.children ? Collapsed : None));
    return Object.assign(item, element.item);
  }
}

let page: TestPage;
let views: HTMLElement;

function rows(section: HTMLElement = views): string[] {
  return [...section.querySelectorAll('.tree-row')].map((row) => {
    const level = Number(row.getAttribute('aria-level'));
    const expanded = row.getAttribute('aria-expanded');
    const mark = expanded === null ? ' ' : expanded === 'true' ? 'v' : '>';
    return `${'  '.repeat(level - 1)}${mark} ${row.querySelector('.row-label')!.textContent}`;
  });
}

const row = (label: string) =>
  [...views.querySelectorAll<HTMLElement>('.tree-row')].find((element) => element.querySelector('.row-label')!.textContent === label)!;
const tree = () => views.querySelector<HTMLElement>('.tree')!;

async function loaded(): Promise<void> {
  for (let i = 0; i < 5; i++) await settle();
}

function makeTree(provider: Provider, viewId = 'qap.explorer', showCollapseAll = true): TreeView<Spec> {
  return createTreeView(viewId, { treeDataProvider: provider, showCollapseAll });
}

const sample = (): Spec[] => [
  { label: 'Sales', state: Expanded, children: [{ label: 'Domain model' }, { label: 'Microflows', children: [{ label: 'ACT_Order' }] }] },
  { label: 'Customers', children: [{ label: 'Domain model' }] },
];

beforeEach(() => {
  const workbench = installWorkbench();
  page = workbench;
  views = workbench.parts.views;
});
afterEach(() => {
  ContextMenu.hide();
  contextKeys.set('qap.loggedIn', false);
});

describe('refresh', () => {
  test('first load opens Expanded nodes with their children; closed by the user it stays closed; Collapse All forgets that', async () => {
    const provider = new Provider(sample());
    makeTree(provider);
    await loaded();
    assert.deepEqual(rows(), ['v Sales', '    Domain model', '  > Microflows', '> Customers']);
    assert.deepEqual(provider.reads, ['(roots)', 'Sales'], 'only open nodes are read');

    press(row('Sales').querySelector('.twistie')!, 'click');
    provider.changed.fire();
    await loaded();
    assert.deepEqual(rows(), ['> Sales', '> Customers']);

    press(views.querySelector('button[title="Collapse All"]')!, 'click');
    assert.deepEqual(rows(), ['> Sales', '> Customers']);
    provider.changed.fire();
    await loaded();
    assert.deepEqual(rows(), ['v Sales', '    Domain model', '  > Microflows', '> Customers']);
  });

  test('what the user opened is read again on refresh, all open branches at once', async () => {
    const provider = new Provider(sample());
    makeTree(provider);
    await loaded();
    press(row('Microflows').querySelector('.twistie')!, 'click');
    press(row('Customers').querySelector('.twistie')!, 'click');
    await loaded();
    provider.reads = [];
    const waiting: string[] = [];
    const releases: Array<() => void> = [];
    provider.gate = (label) => {
      waiting.push(label);
      return new Promise((resolve) => releases.push(resolve));
    };
    provider.changed.fire();
    await settle();
    releases.shift()!();
    await loaded();
    assert.deepEqual(waiting, ['(roots)', 'Sales', 'Customers'], 'both open roots are read before either answers');
    while (releases.length) {
      releases.shift()!();
      await loaded();
    }
    assert.deepEqual(rows(), ['v Sales', '    Domain model', '  v Microflows', '      ACT_Order', 'v Customers', '    Domain model']);
  });

  test('of two quick refreshes only the second draws, and the progress bar stops with it', async () => {
    const provider = new Provider(sample());
    makeTree(provider);
    await loaded();
    const releases: Array<() => void> = [];
    provider.gate = () => new Promise((resolve) => releases.push(resolve));
    const progress = views.querySelector('.progress-bit')!;

    provider.changed.fire();
    await settle();
    provider.roots = [{ label: 'Inventory' }];
    provider.changed.fire();
    await settle();
    assert.equal(releases.length, 2);
    assert.ok(progress.classList.contains('busy'));
    releases[1]();
    await loaded();
    assert.deepEqual(rows(), ['  Inventory']);
    assert.ok(!progress.classList.contains('busy'));
    releases[0]();
    await loaded();
    assert.deepEqual(rows(), ['  Inventory'], 'the overtaken refresh never draws');
  });

  test('events fired within one task make one refresh', async () => {
    const provider = new Provider(sample());
    makeTree(provider);
    await loaded();
    provider.reads = [];
    provider.changed.fire();
    provider.changed.fire();
    provider.changed.fire();
    await loaded();
    assert.equal(provider.reads.filter((read) => read === '(roots)').length, 1);
  });

  test('a failed read shows its message; the next refresh tries again', async () => {
    const provider = new Provider(sample());
    provider.failWith = 'qap was not found.';
    makeTree(provider);
    await loaded();
    assert.deepEqual(texts(tree().querySelectorAll('.welcome p')), ['qap was not found.']);
    provider.failWith = undefined;
    provider.changed.fire();
    await loaded();
    assert.equal(rows().length, 4);
  });
});

describe('welcome content', () => {
  test('an empty App Explorer shows its text and the Open Folder button', async () => {
    let opened = 0;
    const command = registerCommand('vscode.openFolder', () => opened++);
    makeTree(new Provider([]));
    await loaded();
    const welcome = tree().querySelector('.welcome')!;
    assert.deepEqual(texts(welcome.querySelectorAll('p')), ['No Mendix project (.mpr) found. Open the folder of a Mendix project to see its modules.']);
    const button = welcome.querySelector<HTMLButtonElement>('button.button.wide')!;
    assert.equal(button.textContent, 'Open Folder');
    button.click();
    await settle();
    assert.equal(opened, 1);
    command.dispose();
  });

  test('the Portal view switches its welcome text and header buttons with qap.loggedIn', async () => {
    const links: string[] = [];
    const open = registerCommand('vscode.open', (target: string) => links.push(target));
    makeTree(new Provider([]), 'qap.portal');
    await loaded();
    const portal = views.lastElementChild as HTMLElement;
    const buttons = () => [...portal.querySelectorAll('.pane-header button.action')].map((button) => button.getAttribute('title'));
    assert.match(portal.querySelector('.welcome p')!.textContent!, /^Log in to the Mendix Portal/);
    assert.deepEqual(buttons(), ['Refresh Mendix Portal', 'Log In to Mendix Portal', 'Collapse All']);
    const link = portal.querySelector<HTMLElement>('.welcome a')!;
    assert.equal(link.textContent, 'User Settings > Personal Access Tokens');
    assert.equal(link.hasAttribute('href'), false);
    link.click();
    await settle();
    assert.equal(links.length, 1);
    assert.match(links[0], /^https:\/\//);

    contextKeys.set('qap.loggedIn', true);
    assert.match(portal.querySelector('.welcome p')!.textContent!, /whose Git remote is Team Server/);
    assert.deepEqual(buttons(), ['Open Board', 'Open Feedback', 'Refresh Mendix Portal', 'Collapse All', 'Views and More Actions...']);
    open.dispose();
  });
});

describe('rows', () => {
  test('drawing: levels, indent guides, twisties, icons in their colour, descriptions, plain tooltips', async () => {
    const tooltip = new MarkdownString('**Order**\n\n').appendText('a_b (c)');
    const provider = new Provider([
      {
        label: 'Sales',
        state: Expanded,
        item: { description: 'own module', iconPath: new ThemeIcon('package', new ThemeColor('charts.blue')) },
        children: [{ label: 'Order', item: { tooltip, description: 42 as unknown as string, iconPath: 'not-a-theme-icon' } }],
      },
    ]);
    makeTree(provider);
    await loaded();
    const [sales, order] = [row('Sales'), row('Order')];
    assert.equal(sales.style.paddingLeft, '4px');
    assert.equal(order.style.paddingLeft, '12px');
    assert.deepEqual([...order.querySelectorAll<HTMLElement>('.indent-guide')].map((guide) => guide.style.left), ['12px']);
    assert.ok(sales.querySelector('.twistie .codicon-chevron-down'));
    assert.equal(order.querySelector('.twistie')!.childElementCount, 0);
    const icon = sales.querySelector<HTMLElement>('.row-icon .codicon-package')!;
    assert.equal(icon.style.color, 'var(--vscode-charts-blue)');
    assert.equal(sales.querySelector('.row-description')!.textContent, 'own module');
    assert.equal(order.querySelector('.row-description'), null);
    assert.equal(order.querySelector('.row-icon'), null);
    assert.equal(order.title, 'Order\n\na_b (c)');
    assert.equal(sales.title, 'Sales');
  });

  test('a click runs the row command; without one it toggles; double click toggles a row with a command', async () => {
    const ran: unknown[] = [];
    const command = registerCommand('test.open', (...args: unknown[]) => ran.push(args));
    const provider = new Provider([
      { label: 'Sales', children: [{ label: 'Order', item: { command: { command: 'test.open', arguments: ['Sales.Order', 2] } } }] },
      { label: 'Flows', children: [], item: { command: { command: 'test.open', arguments: ['flows'] } } },
    ]);
    makeTree(provider);
    await loaded();
    press(row('Sales'), 'click');
    await loaded();
    assert.deepEqual(rows(), ['v Sales', '    Order', '> Flows']);
    press(row('Order'), 'click');
    await settle();
    assert.deepEqual(ran, [['Sales.Order', 2]]);
    assert.ok(row('Order').classList.contains('selected'));
    assert.equal(page.document.activeElement, tree());
    press(row('Flows'), 'dblclick');
    await loaded();
    assert.deepEqual(rows(), ['v Sales', '    Order', 'v Flows']);
    command.dispose();
  });

  test('keys move the selection, open, close and go to the parent', async () => {
    const ran: string[] = [];
    const command = registerCommand('test.run', (name: string) => ran.push(name));
    const provider = new Provider([
      { label: 'Sales', children: [{ label: 'Order', item: { command: { command: 'test.run', arguments: ['order'] } } }] },
      { label: 'Customers' },
    ]);
    makeTree(provider);
    await loaded();
    const selected = () => tree().querySelector('.tree-row.selected .row-label')?.textContent;
    const hit = async (name: string) => {
      const event = key(tree(), name);
      assert.ok(event.defaultPrevented, `${name} is prevented`);
      await loaded();
    };
    await hit('ArrowUp');
    assert.equal(selected(), 'Sales', 'ArrowUp with nothing selected selects the first row');
    await hit('ArrowRight');
    assert.deepEqual(rows(), ['v Sales', '    Order', '  Customers']);
    await hit('ArrowDown');
    await hit('Enter');
    assert.deepEqual(ran, ['order']);
    await hit('ArrowDown');
    await hit('ArrowDown');
    assert.equal(selected(), 'Customers', 'ArrowDown on the last row keeps it');
    await hit('ArrowUp');
    await hit('ArrowLeft');
    assert.equal(selected(), 'Sales', 'ArrowLeft on a leaf selects its parent');
    await hit('ArrowLeft');
    assert.deepEqual(rows(), ['> Sales', '  Customers']);
    assert.equal(key(tree(), 'a').defaultPrevented, false);
    command.dispose();
  });

  test('a feedback row has its inline action and the same command in its context menu, with its element', async () => {
    const ran: unknown[] = [];
    const command = registerCommand('qap.copyFeedbackPrompt', (element: unknown) => ran.push(element));
    const feedback: Spec = { label: 'Button overlaps', item: { contextValue: 'qap.feedback' } };
    makeTree(new Provider([feedback, { label: 'Story' }]), 'qap.portal');
    await loaded();
    const action = row('Button overlaps').querySelector<HTMLButtonElement>('.row-actions button.action')!;
    assert.equal(action.title, 'Copy Fix Prompt for AI');
    assert.ok(action.querySelector('.codicon-sparkle'));
    assert.equal(row('Story').querySelector('.row-actions'), null);
    action.click();
    await settle();
    press(row('Button overlaps'), 'contextmenu', { clientX: 10, clientY: 20 });
    assert.ok(row('Button overlaps').classList.contains('selected'));
    const entries = page.document.querySelectorAll<HTMLElement>('.context-menu .menu-item');
    assert.deepEqual(texts([...entries].map((entry) => entry.querySelector('.label')!)), ['Copy Fix Prompt for AI']);
    entries[0].click();
    await settle();
    assert.deepEqual(ran, [feedback, feedback]);
    command.dispose();
  });
});

describe('a large tree', () => {
  const ROW = 22;
  // jsdom has no layout: the tree learns its height from this stand-in for the page's observer.
  class FixedHeight {
    constructor(private readonly report: (entries: Array<{ contentRect: { height: number } }>) => void) {}
    observe(): void {
      this.report([{ contentRect: { height: 10 * ROW } }]);
    }
  }
  beforeEach(() => Object.defineProperty(globalThis, 'ResizeObserver', { value: FixedHeight, configurable: true, writable: true }));
  afterEach(() => delete (globalThis as { ResizeObserver?: unknown }).ResizeObserver);

  const flows = (count: number): Spec[] =>
    Array.from({ length: count }, (_, i) => ({ label: `ACT_Flow${i}`, item: { command: { command: 'test.open', arguments: [i] } } }));
  function scroll(top: number): void {
    tree().scrollTop = top;
    tree().dispatchEvent(new page.window.Event('scroll'));
  }

  test('a folder of 2,000 documents draws only the rows in view, each told its place among its siblings', async () => {
    makeTree(new Provider([{ label: 'Module', state: Expanded, children: [{ label: 'Flows', state: Expanded, children: flows(2000) }] }]));
    await loaded();
    assert.equal(tree().querySelector<HTMLElement>('.tree-rows')!.style.height, `${2002 * ROW}px`);
    assert.equal(rows().length, 20, 'ten rows in view and ten beyond');
    assert.deepEqual(
      ['aria-level', 'aria-posinset', 'aria-setsize'].map((name) => row('ACT_Flow3').getAttribute(name)),
      ['3', '4', '2000'],
    );
    scroll(1500 * ROW);
    assert.deepEqual(rows()[10], '      ACT_Flow1498');
  });

  test('keys keep the selected row drawn and in view; a click on a row used again runs its own command', async () => {
    const ran: unknown[] = [];
    const command = registerCommand('test.open', (index: unknown) => ran.push(index));
    makeTree(new Provider(flows(500)));
    await loaded();
    const selected = () => tree().querySelector('.tree-row.selected .row-label')?.textContent;
    key(tree(), 'ArrowDown');
    for (let i = 0; i < 30; i++) key(tree(), 'ArrowDown');
    assert.equal(selected(), 'ACT_Flow30');
    assert.equal(tree().scrollTop, 21 * ROW);
    assert.equal(tree().getAttribute('aria-activedescendant'), tree().querySelector('.tree-row.selected')!.id);
    scroll(400 * ROW);
    assert.equal(selected(), undefined, 'scrolled out of view');
    press(row('ACT_Flow405'), 'click');
    await settle();
    assert.deepEqual(ran, [405]);
    assert.equal(selected(), 'ACT_Flow405');
    key(tree(), 'ArrowUp');
    assert.equal(selected(), 'ACT_Flow404');
    command.dispose();
  });
});

describe('sections and badges', () => {
  test('a badge shows in the header and the activity bar shows the sum of all sections', async () => {
    const explorer = makeTree(new Provider(sample()));
    const portal = makeTree(new Provider([]), 'qap.portal');
    await loaded();
    const [first, second] = [...views.querySelectorAll<HTMLElement>('.count-badge')];
    const activity = () => {
      const badge = page.document.querySelector<HTMLElement>('#activitybar .badge')!;
      return badge.hidden ? 'hidden' : badge.textContent;
    };
    portal.badge = { value: 3, tooltip: '3 open feedback items' };
    assert.deepEqual([second.hidden, second.textContent, second.title], [false, '3', '3 open feedback items']);
    assert.equal(activity(), '3');
    explorer.badge = { value: 2 };
    assert.equal(activity(), '5');
    assert.equal(first.textContent, '2');
    portal.badge = undefined;
    explorer.badge = { value: 0 };
    assert.deepEqual([first.hidden, second.hidden, activity()], [true, true, 'hidden']);
  });

  test('the header: title, toggling the section, buttons from view/title, the more menu', async () => {
    makeTree(new Provider(sample()));
    await loaded();
    const section = views.querySelector<HTMLElement>('section.pane')!;
    const header = section.querySelector<HTMLElement>('.pane-header')!;
    assert.equal(header.querySelector('h3')!.textContent, 'App Explorer');
    assert.equal(tree().getAttribute('aria-label'), 'App Explorer');
    assert.deepEqual(
      [...header.querySelectorAll('button.action')].map((button) => button.getAttribute('title')),
      ['Search App Explorer', 'Refresh App Explorer', 'Show Plans', 'App: Run, Stop, Open…', 'Collapse All'],
    );
    header.click();
    assert.deepEqual([section.classList.contains('expanded'), header.getAttribute('aria-expanded')], [false, 'false']);
    assert.ok(header.querySelector('.pane-twistie .codicon-chevron-right'));
    header.click();
    assert.equal(rows().length, 4, 'opening again shows the nodes it kept');

    contextKeys.set('qap.loggedIn', true);
    makeTree(new Provider([]), 'qap.portal');
    const more = views.querySelector<HTMLElement>('section.pane:last-child button[title="Views and More Actions..."]')!;
    more.click();
    const menu = page.document.querySelector('.context-menu')!;
    assert.deepEqual(
      [...menu.children].map((child) => (child.classList.contains('separator') ? '|' : child.querySelector('.label')!.textContent)),
      ['Log In to Mendix Portal', 'Log Out of Mendix Portal', '|', 'Open Epics'],
    );
  });
});
