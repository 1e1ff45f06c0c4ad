// Documents mode: the module list on the left and, for the chosen module, the matrix of its
// pages, microflows and nanoflows against its module roles, with a check box per cell.
import { element, nameElement } from '../shared/dom';
import { measureText, widestText } from '../shared/textMeasure';
import { fixColumns, tableSpacer, WindowedRows, type WindowedRow } from '../shared/windowedRows';
import { documentPasses, KIND_ORDER, moduleCounts, shownOf, withoutAccess, type Filters } from './filters';
import type { DocumentKind, ModuleRole, SecuredDocument, SecuredModule } from './securityData';
import type { PendingGrants } from './pendingGrants';

export interface DocumentsHandlers {
  chooseModule(module: SecuredModule): void;
  open(document: SecuredDocument): void;
  grant(document: SecuredDocument, role: ModuleRole, on: boolean): void;
  fold(kind: DocumentKind): void;
}

export interface DocumentsInput {
  readonly modules: readonly SecuredModule[];
  readonly chosen: SecuredModule | undefined;
  readonly filters: Filters;
  readonly folded: ReadonlySet<DocumentKind>;
  readonly editing: boolean;
  readonly grants: PendingGrants;
}

const GROUP_TITLES: Readonly<Record<DocumentKind, string>> = { page: 'Pages', microflow: 'Microflows', nanoflow: 'Nanoflows' };

export const ORIGIN_TITLES = { own: 'App modules', marketplace: 'Marketplace modules' } as const;

/** The documents mode's count line: "<n> documents" or "<shown> of <n> documents". */
export function documentsCount(module: SecuredModule | undefined, filters: Filters): string {
  const ofKinds = module?.documents.filter((document) => filters.kinds.has(document.type)) ?? [];
  const shown = ofKinds.filter((document) => documentPasses(document, filters)).length;
  return `${shownOf(shown, ofKinds.length)} documents`;
}

/** The widths of the matrix's columns: the names' column, then one per role. */
function columnWidths(module: SecuredModule): number[] {
  const labels = module.documents.map(
    (document) => `${document.name} ${document.folder}${document.excluded ? ' excluded' : ''}${document.error ? ' ⚠' : ''}`,
  );
  const name = clamp(widestText(labels) + 24, 260, 420);
  if (!module.roles.length) return [name, 140];
  return [name, ...module.roles.map((role) => clamp(measureText(role.name, true) + 18, 64, 140))];
}

const clamp = (value: number, low: number, high: number) => Math.round(Math.min(high, Math.max(low, value)));

export class DocumentsMode {
  private readonly split = element('div', 'split documents-split');
  private readonly list = element('div', 'module-side');
  private readonly side = element('div', 'matrix-side');
  private readonly rows: WindowedRows;
  private columns = 1;

  constructor() {
    this.list.setAttribute('role', 'listbox');
    this.list.setAttribute('aria-label', 'Modules');
    this.split.append(this.list, this.side);
    this.rows = new WindowedRows(this.side, {
      spacer: (height) => tableSpacer(height, this.columns),
      heights: { group: 33, document: 23 },
    });
  }

  get moduleList(): HTMLElement {
    return this.list;
  }

  /** Draws into `grid`, keeping the scroll positions of the module list and the matrix unless told to go to the top. */
  draw(grid: HTMLElement, input: DocumentsInput, handlers: DocumentsHandlers, toTop = false): void {
    const shownBefore = this.split.parentElement === grid;
    const listScroll = shownBefore ? this.list.scrollTop : 0;
    const matrixScroll = shownBefore && !toTop ? this.side.scrollTop : 0;
    if (!shownBefore) grid.replaceChildren(this.split);
    this.list.replaceChildren();
    this.fillModuleList(this.list, input, handlers);
    if (listScroll) this.list.scrollTop = listScroll;

    const { chosen } = input;
    const note = (text: string) => this.side.replaceChildren(element('p', 'note dim', text));
    if (!input.modules.length) return note('The app has no modules with security.');
    if (!chosen) return;
    const shown = chosen.documents.filter((document) => documentPasses(document, input.filters));
    if (!shown.length) {
      return note(chosen.documents.length ? 'Nothing matches the search and filters.' : `${chosen.module} has no pages, microflows or nanoflows.`);
    }
    const table = element('table', 'matrix');
    const widths = columnWidths(chosen);
    this.columns = widths.length;
    table.append(headerRow(chosen.roles));
    fixColumns(table, widths);
    const body = element('tbody');
    table.append(body);
    this.side.replaceChildren(table);
    const rows: WindowedRow[] = [];
    for (const kind of KIND_ORDER) {
      if (!input.filters.kinds.has(kind)) continue;
      const ofKind = chosen.documents.filter((document) => document.type === kind);
      const passing = shown.filter((document) => document.type === kind);
      if (!passing.length) continue;
      rows.push({ kind: 'group', build: () => groupRow(kind, ofKind.length, passing, chosen.roles, input.folded.has(kind), handlers) });
      if (input.folded.has(kind)) continue;
      for (const document of passing) rows.push({ kind: 'document', build: () => documentRow(document, chosen.roles, input, handlers) });
    }
    this.rows.show(body, rows, matrixScroll);
  }

  private fillModuleList(list: HTMLElement, input: DocumentsInput, handlers: DocumentsHandlers): void {
    for (const origin of ['own', 'marketplace'] as const) {
      const modules = input.modules.filter((module) => module.origin === origin);
      if (!modules.length) continue;
      list.append(element('div', 'origin-label', ORIGIN_TITLES[origin]));
      for (const module of modules) list.append(moduleItem(module, module === input.chosen, input.filters, handlers));
    }
  }
}

function moduleItem(module: SecuredModule, selected: boolean, filters: Filters, handlers: DocumentsHandlers): HTMLElement {
  const counts = moduleCounts(module, filters);
  const item = element('button', `module-item${selected ? ' selected' : ''}${counts.shown === 0 ? ' empty' : ''}`);
  item.setAttribute('role', 'option');
  item.setAttribute('aria-selected', String(selected));
  item.dataset.module = module.module;
  item.title = `${module.roles.length} module roles`;
  item.append(nameElement('span', 'module-name', module.module), element('span', 'dim', ` ${shownOf(counts.shown, counts.total)}`));
  if (counts.noAccess > 0) {
    const badge = element('span', 'no-access-badge', `${counts.noAccess} no access`);
    badge.title = `${counts.noAccess} of these pages and flows no role of ${module.module} may use`;
    item.append(badge);
  }
  item.addEventListener('click', () => handlers.chooseModule(module));
  return item;
}

function headerRow(roles: readonly ModuleRole[]): HTMLElement {
  const head = element('thead');
  const row = element('tr');
  row.append(element('th', 'name-cell', 'Document'));
  if (!roles.length) row.append(element('th', 'dim', 'No module roles'));
  for (const role of roles) {
    const cell = element('th', 'role-head', role.name);
    cell.title = role.description ? `${role.qualifiedName}\n${role.description}` : role.qualifiedName;
    row.append(cell);
  }
  head.append(row);
  return head;
}

function groupRow(
  kind: DocumentKind,
  total: number,
  passing: readonly SecuredDocument[],
  roles: readonly ModuleRole[],
  folded: boolean,
  handlers: DocumentsHandlers,
): HTMLElement {
  const row = element('tr', 'group-row');
  row.dataset.kind = kind;
  const name = element('th', 'name-cell');
  const fold = element('button', 'fold link', `${folded ? '▸' : '▾'} ${GROUP_TITLES[kind]}`);
  fold.setAttribute('aria-expanded', String(!folded));
  fold.addEventListener('click', () => handlers.fold(kind));
  name.append(fold, element('span', 'dim', ` ${shownOf(passing.length, total)}`));
  row.append(name);
  if (!roles.length) row.append(element('td'));
  for (const role of roles) {
    const count = passing.filter((document) => document.roles.includes(role.qualifiedName)).length;
    const cell = element('td', 'group-count', String(count));
    cell.title = `${role.name} may use ${count} of these ${passing.length}`;
    row.append(cell);
  }
  return row;
}

function documentRow(document: SecuredDocument, roles: readonly ModuleRole[], input: DocumentsInput, handlers: DocumentsHandlers): HTMLElement {
  const noAccess = withoutAccess(document);
  const row = element('tr', `document-row${noAccess ? ' no-access' : ''}${document.excluded ? ' excluded' : ''}`);
  row.dataset.name = document.qualifiedName;
  const name = element('th', 'name-cell');
  if (document.roles.length === 0) name.title = 'No role may use this';
  const link = element('button', 'link document-link', document.name);
  link.title = `Open ${document.qualifiedName}`;
  link.addEventListener('click', () => handlers.open(document));
  name.append(link);
  if (document.folder) name.append(element('span', 'dim folder', ` ${document.folder}`));
  if (document.excluded) name.append(element('span', 'dim', ' excluded'));
  if (document.error) {
    const warning = element('span', 'warning-sign', ' ⚠');
    warning.title = `Could not read who may use it: ${document.error}`;
    name.append(warning);
  }
  row.append(name);
  if (!roles.length) row.append(element('td'));
  const verb = document.type === 'page' ? 'may open' : 'may run';
  for (const role of roles) {
    const pending = input.grants.has(document.qualifiedName, role.qualifiedName);
    const cell = element('td', `check-cell${pending ? ' pending' : ''}`);
    const label = element('label', 'check');
    const box = element('input');
    box.type = 'checkbox';
    box.checked = document.roles.includes(role.qualifiedName);
    box.disabled = !input.editing || pending || document.error !== '';
    box.setAttribute('aria-label', `${role.name} ${verb} ${document.name}`);
    if (!input.editing) label.title = 'Turn on Edit to change this';
    box.addEventListener('change', () => handlers.grant(document, role, box.checked));
    label.append(box, element('span', 'box'));
    cell.append(label);
    row.append(cell);
  }
  return row;
}
