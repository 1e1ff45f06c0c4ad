// The grid: module roles in rows grouped by module, user roles in columns with a dot where the
// user role has the module role, and what each module role reaches. With Edit on, every dot
// cell is a check box for mouse and keyboard.
import { element } from '../shared/dom';
import { measureText, widestText } from '../shared/textMeasure';
import { fixColumns, tableSpacer, WindowedRows, type WindowedRow } from '../shared/windowedRows';
import { mappedRoles, reachTooltip, userRoleSummary, type AppSecurity, type ModuleGroup, type ModuleRoleInfo } from './appData';

export interface GridInput {
  readonly app: AppSecurity;
  readonly groups: readonly ModuleGroup[];
  readonly folded: ReadonlySet<string>;
  readonly editing: boolean;
  readonly busy: boolean;
}

export interface GridHandlers {
  fold(module: string): void;
  openModule(role: ModuleRoleInfo): void;
  roleGrant(userRole: string, moduleRole: string, on: boolean): void;
}

const ORIGIN_WORDS = { marketplace: 'Marketplace', system: 'System' } as const;

const REACH_HEADS = [
  { text: 'Pages', title: 'Pages it may open' },
  { text: 'Flows', title: 'Microflows it may run. Nanoflows are not counted: the security matrix of korvane leaves them out.' },
  { text: 'Entities', title: 'Entities with an access rule for it' },
] as const;

/** The widths of the grid's columns: names, one per user role, and the three reach columns. */
function columnWidths(app: AppSecurity, groups: readonly ModuleGroup[]): number[] {
  const roles = groups.flatMap((group) => group.roles);
  const labels = [
    ...groups.map((group) => `▾ ${group.module} Marketplace`),
    ...roles.map((role) => `${role.name} ${role.description.slice(0, 60)} ⚠ no user role`),
  ];
  const name = clamp(widestText(labels) + 24, 220, 560);
  const users = app.userRoles.length
    ? app.userRoles.map((role) => clamp(measureText(role.manageAll ? `${role.name} ★` : role.name, true) + 18, 48, 200))
    : [110];
  return [name, ...users, ...REACH_HEADS.map((head) => Math.max(52, Math.round(measureText(head.text, true) + 20)))];
}

const clamp = (value: number, low: number, high: number) => Math.round(Math.min(high, Math.max(low, value)));

export class Grid {
  private readonly rows: WindowedRows;
  private columns = 1;

  constructor(private readonly container: HTMLElement) {
    container.addEventListener('mouseover', (event) => this.heat(event.target));
    container.addEventListener('mouseleave', () => this.heat(null));
    this.rows = new WindowedRows(container, {
      spacer: (height) => tableSpacer(height, this.columns),
      heights: { group: 33, role: 23 },
    });
  }

  draw(input: GridInput, handlers: GridHandlers): void {
    const scroll = { top: this.container.scrollTop, left: this.container.scrollLeft };
    const focused = focusedCell(this.container);
    if (!input.groups.length) {
      this.container.replaceChildren(element('p', 'note dim', 'Nothing matches the search and filters.'));
      return;
    }
    const widths = columnWidths(input.app, input.groups);
    this.columns = widths.length;
    const table = element('table', 'matrix app-matrix');
    table.append(headRow(input.app));
    fixColumns(table, widths);
    const body = element('tbody');
    table.append(body);
    this.container.replaceChildren(table);
    const mapped = mappedRoles(input.app);
    const rows: WindowedRow[] = [];
    for (const group of input.groups) {
      const folded = input.folded.has(group.module);
      rows.push({ kind: 'group', build: () => groupRow(input.app, group, folded, handlers) });
      if (folded) continue;
      for (const role of group.roles) rows.push({ kind: 'role', build: () => roleRow(input, role, !mapped.has(role.qualifiedName), group, handlers) });
    }
    this.rows.show(body, rows, scroll.top);
    this.container.scrollLeft = scroll.left;
    if (focused) {
      const cell = [...body.querySelectorAll<HTMLElement>('tr.role-row')]
        .find((row) => row.dataset.role === focused.role)
        ?.querySelector<HTMLElement>(`[data-user="${focused.user}"]`);
      cell?.focus({ preventScroll: true });
    }
  }

  /** Pointing at a cell of a user role's column lights the whole column. */
  private heat(target: EventTarget | null): void {
    const cell = target instanceof Element ? target.closest<HTMLElement>('[data-user]') : null;
    const column = cell?.dataset.user;
    for (const hot of this.container.querySelectorAll<HTMLElement>('.hot')) if (hot.dataset.user !== column) hot.classList.remove('hot');
    if (column === undefined) return;
    for (const each of this.container.querySelectorAll<HTMLElement>(`[data-user="${column}"]`)) each.classList.add('hot');
  }
}

/** The grid cell that has the keyboard focus, by its row's module role and its column. */
function focusedCell(container: HTMLElement): { role: string; user: string } | undefined {
  const active = document.activeElement;
  if (!(active instanceof HTMLElement) || !container.contains(active) || active.dataset.user === undefined) return undefined;
  const role = active.closest<HTMLElement>('tr.role-row')?.dataset.role;
  return role === undefined ? undefined : { role, user: active.dataset.user };
}

function headRow(app: AppSecurity): HTMLElement {
  const head = element('thead');
  const row = element('tr');
  row.append(element('th', 'name-cell', 'Module role'));
  if (!app.userRoles.length) row.append(element('th', 'dim', 'No user roles'));
  for (const [index, userRole] of app.userRoles.entries()) {
    const cell = element('th', 'user-head', userRole.name);
    if (userRole.manageAll) cell.append(element('span', 'star', ' ★'));
    cell.title = userRoleSummary(app, userRole);
    cell.dataset.user = String(index);
    row.append(cell);
  }
  for (const [index, reach] of REACH_HEADS.entries()) {
    const cell = element('th', `reach-head${index === 0 ? ' first' : ''}`, reach.text);
    cell.title = reach.title;
    row.append(cell);
  }
  head.append(row);
  return head;
}

function groupRow(app: AppSecurity, group: ModuleGroup, folded: boolean, handlers: GridHandlers): HTMLElement {
  const row = element('tr', 'group-row');
  const name = element('th', 'name-cell');
  const fold = element('button', 'fold link', `${folded ? '▸' : '▾'} ${group.module}`);
  fold.setAttribute('aria-expanded', String(!folded));
  fold.addEventListener('click', () => handlers.fold(group.module));
  name.append(fold);
  if (group.origin !== 'own') name.append(element('span', 'dim', ` ${ORIGIN_WORDS[group.origin]}`));
  row.append(name);
  if (!app.userRoles.length) row.append(element('td'));
  for (const [index, userRole] of app.userRoles.entries()) {
    const has = group.roles.filter((role) => userRole.moduleRoles.includes(role.qualifiedName)).length;
    const cell = has ? element('td', 'group-count', `${has}/${group.roles.length}`) : element('td', 'group-count none dim', '–');
    cell.title = has ? `${userRole.name} has ${has} of these ${group.roles.length}` : `${userRole.name} has no role in ${group.module}`;
    cell.dataset.user = String(index);
    row.append(cell);
  }
  row.append(element('td', 'reach first'), element('td', 'reach'), element('td', 'reach'));
  return row;
}

function roleRow(input: GridInput, role: ModuleRoleInfo, unmapped: boolean, group: ModuleGroup, handlers: GridHandlers): HTMLElement {
  const { app } = input;
  const row = element('tr', `role-row${unmapped ? ' no-access' : ''}`);
  row.dataset.role = role.qualifiedName;
  const name = element('th', 'name-cell');
  if (group.module === 'System') {
    name.append(element('span', 'role-name', role.name));
  } else {
    const link = element('button', 'link role-name', role.name);
    link.title = `Open the Security view of ${role.module}, showing what ${role.name} may use`;
    link.addEventListener('click', () => handlers.openModule(role));
    name.append(link);
  }
  if (role.description) {
    const description = element('span', 'dim description', role.description);
    description.title = role.description;
    name.append(' ', description);
  }
  if (unmapped) {
    const warning = element('span', 'warning-sign', ' ⚠ no user role');
    warning.title = 'No user role has this module role, so its access rules apply to nobody.';
    name.append(warning);
  }
  row.append(name);
  if (!app.userRoles.length) row.append(element('td'));
  for (const [index, userRole] of app.userRoles.entries()) row.append(userCell(input, userRole.name, index, role, userRole.moduleRoles.includes(role.qualifiedName), handlers));
  const reach = [
    { names: role.pages, one: 'page', many: 'pages' },
    { names: role.microflows, one: 'microflow', many: 'microflows' },
    { names: role.entities, one: 'entity', many: 'entities' },
  ];
  for (const [index, each] of reach.entries()) {
    const cell = element('td', `reach${index === 0 ? ' first' : ''}`, each.names.length ? String(each.names.length) : '–');
    cell.title = reachTooltip(each.names, each.one, each.many);
    row.append(cell);
  }
  return row;
}

function userCell(input: GridInput, userRole: string, index: number, role: ModuleRoleInfo, has: boolean, handlers: GridHandlers): HTMLElement {
  const cell = element('td', 'user-cell');
  cell.dataset.user = String(index);
  if (has) cell.append(element('span', 'dot'));
  const title = `${userRole} ${has ? 'has' : 'does not have'} ${role.qualifiedName}`;
  if (!input.editing) {
    cell.title = title;
    return cell;
  }
  cell.classList.add('editable');
  cell.tabIndex = 0;
  cell.setAttribute('role', 'checkbox');
  cell.setAttribute('aria-checked', String(has));
  cell.setAttribute('aria-disabled', String(input.busy));
  cell.title = input.busy ? 'Writing the last change…' : `${title}. Click to ${has ? 'take' : 'give'} it.`;
  const toggle = () => {
    if (!input.busy) handlers.roleGrant(userRole, role.qualifiedName, !has);
  };
  cell.addEventListener('click', toggle);
  cell.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    event.preventDefault();
    toggle();
  });
  return cell;
}
