// Entity access mode: the entities of every module with one square per module role on the
// left, and the chosen entity with its rules table on the right.
import { element } from '../shared/dom';
import { WindowedRows, type WindowedRow } from '../shared/windowedRows';
import { rightsText, roleAccess } from './access';
import { ORIGIN_TITLES } from './documentsMode';
import { entityPasses, shownOf, type Filters } from './filters';
import { rulesLegend, rulesTable, type RulesTableInput } from './rulesTable';
import type { SecuredEntity, SecuredModule } from './securityData';

export interface EntitiesHandlers {
  choose(entity: SecuredEntity, module: SecuredModule): void;
  showInDomainModel(entity: SecuredEntity): void;
  edit: RulesTableInput['edit'];
}

export interface EntitiesInput {
  readonly modules: readonly SecuredModule[];
  readonly filters: Filters;
  /** The chosen entity's qualified name. */
  readonly chosen: string;
  readonly editing: boolean;
  /** Whether an entity change is being written. */
  readonly waiting: boolean;
}

/** The entities that pass, module by module (list order), and the one to show. */
export function passingEntities(input: Pick<EntitiesInput, 'modules' | 'filters' | 'chosen'>): {
  readonly groups: { module: SecuredModule; entities: SecuredEntity[] }[];
  readonly shown: { entity: SecuredEntity; module: SecuredModule } | undefined;
} {
  const groups = input.modules
    .map((module) => ({ module, entities: module.entities.filter((entity) => entityPasses(entity, input.filters)) }))
    .filter((group) => group.entities.length > 0);
  const all = groups.flatMap((group) => group.entities.map((entity) => ({ entity, module: group.module })));
  return { groups, shown: all.find((each) => each.entity.qualifiedName === input.chosen) ?? all[0] };
}

export function entitiesCount(modules: readonly SecuredModule[], filters: Filters): string {
  const all = modules.flatMap((module) => module.entities);
  return `${shownOf(all.filter((entity) => entityPasses(entity, filters)).length, all.length)} entities`;
}

/** A square's tooltip: "User: read, only where an XPath allows". */
export function squareTooltip(entity: SecuredEntity, roleName: string, roleQualified: string): string {
  const access = roleAccess(entity.rules, roleQualified);
  if (access.level === 'none') return `${roleName}: no access`;
  return `${roleName}: ${rightsText(access)}${access.xpathOnly ? ', only where an XPath allows' : ''}`;
}

export class EntitiesMode {
  private readonly split = element('div', 'split entity-split');
  private readonly list = element('div', 'entity-side');
  /** The head of the module at the top of the list, over the rows. */
  private readonly pinned = element('div', 'pinned-head');
  private readonly items = element('div', 'entity-rows');
  private readonly detail = element('div', 'entity-detail');
  private readonly rows: WindowedRows;
  /** For each row of the list, its module (none for an origin label). */
  private moduleOfRow: (SecuredModule | undefined)[] = [];
  private pinnedModule: SecuredModule | undefined;
  private shownCounts = new Map<SecuredModule, number>();
  private entityRow = new Map<string, number>();

  constructor() {
    this.list.append(this.pinned, this.items);
    this.split.append(this.list, this.detail);
    this.rows = new WindowedRows(this.list, {
      spacer: (height) => {
        const spacer = element('div', 'spacer');
        spacer.style.height = `${height}px`;
        return spacer;
      },
      heights: { origin: 30, head: 47, item: 27 },
      rendered: (first) => this.pin(first),
    });
  }

  /** Gives the entity shown on the right, if any. */
  draw(grid: HTMLElement, input: EntitiesInput, handlers: EntitiesHandlers): SecuredEntity | undefined {
    const shownBefore = this.split.parentElement === grid;
    const detailScroll = shownBefore ? this.detail.scrollTop : 0;
    const listScroll = shownBefore ? this.list.scrollTop : 0;
    if (!shownBefore) grid.replaceChildren(this.split);
    const { groups, shown } = passingEntities(input);
    this.detail.replaceChildren();
    const rows: WindowedRow[] = [];
    this.moduleOfRow = [];
    this.shownCounts = new Map(groups.map((group) => [group.module, group.entities.length]));
    this.entityRow = new Map();
    for (const origin of ['own', 'marketplace'] as const) {
      const ofOrigin = groups.filter((group) => group.module.origin === origin);
      if (!ofOrigin.length) continue;
      rows.push({ kind: 'origin', build: () => element('div', 'origin-label', ORIGIN_TITLES[origin]) });
      this.moduleOfRow.push(undefined);
      for (const group of ofOrigin) {
        rows.push({ kind: 'head', build: () => moduleHead(group.module, group.entities.length) });
        this.moduleOfRow.push(group.module);
        for (const entity of group.entities) {
          this.entityRow.set(entity.qualifiedName, rows.length);
          rows.push({ kind: 'item', build: () => entityItem(entity, group.module, entity === shown?.entity, handlers) });
          this.moduleOfRow.push(group.module);
        }
      }
    }
    this.pinnedModule = undefined;
    this.rows.show(this.items, rows, listScroll);
    if (!groups.length) {
      const none = input.modules.every((module) => module.entities.length === 0);
      this.detail.append(element('p', 'note dim', none ? 'The app has no entities.' : 'Nothing matches the search and filters.'));
      return undefined;
    }
    if (shown) this.fillDetail(this.detail, shown.entity, shown.module, input, handlers);
    this.detail.scrollTop = detailScroll;
    return shown?.entity;
  }

  /** Scrolls the list to the entity's row. */
  reveal(qualifiedName: string): void {
    const row = this.entityRow.get(qualifiedName);
    if (row !== undefined) this.rows.reveal(row);
  }

  /** The head of the module whose rows are at the top of the list stays in view. */
  private pin(first: number): void {
    const scrolled = this.list.scrollTop > 0;
    const module = scrolled ? this.moduleOfRow[first] : undefined;
    if (module === this.pinnedModule) return;
    this.pinnedModule = module;
    this.pinned.replaceChildren(...(module ? [moduleHead(module, this.shownCounts.get(module) ?? 0)] : []));
  }

  private fillDetail(detail: HTMLElement, entity: SecuredEntity, module: SecuredModule, input: EntitiesInput, handlers: EntitiesHandlers): void {
    const rules = entity.rules.length;
    const ruleCount = rules === 0 ? 'no access rules' : rules === 1 ? '1 access rule' : `${rules} access rules`;
    const show = element('button', 'link', 'Show in domain model');
    show.addEventListener('click', () => handlers.showInDomainModel(entity));
    detail.append(element('h2', '', entity.name), element('p', 'dim', `${entity.qualifiedName} · ${ruleCount}`), show);
    if (!rules) {
      detail.append(
        element('p', 'note', 'No role may create, read, change or delete this entity, except from microflows that do not apply entity access.'),
      );
    }
    // With Edit on, an entity without rules still gets the table, so that a role can be given its first rule.
    if (!rules && !input.editing) return;
    if (rules) detail.append(rulesLegend());
    detail.append(
      rulesTable({
        entity,
        roles: module.roles,
        chosenRole: input.filters.role,
        editing: input.editing,
        waiting: input.waiting,
        edit: handlers.edit,
      }),
    );
  }
}

function moduleHead(module: SecuredModule, shown: number): HTMLElement {
  const head = element('div', 'module-head');
  head.append(element('strong', '', module.module), element('span', 'dim', ` ${shownOf(shown, module.entities.length)}`));
  const squares = module.roles.length ? `Squares: ${module.roles.map((role) => role.name).join(', ')}` : 'No module roles';
  head.append(element('div', 'dim', squares));
  return head;
}

function entityItem(entity: SecuredEntity, module: SecuredModule, selected: boolean, handlers: EntitiesHandlers): HTMLElement {
  const rules = entity.rules.length;
  const item = element('button', `entity-item${selected ? ' selected' : ''}${rules === 0 ? ' no-access' : ''}`);
  item.dataset.entity = entity.qualifiedName;
  item.setAttribute('aria-selected', String(selected));
  item.append(element('span', 'entity-name', entity.name), element('span', 'dim', ` ${rules === 0 ? 'no rules' : rules === 1 ? '1 rule' : `${rules} rules`}`));
  const squares = element('span', 'role-chips');
  for (const role of module.roles) {
    const access = roleAccess(entity.rules, role.qualifiedName);
    const square = element('span', `role-chip ${access.level}${access.xpathOnly ? ' xpath' : ''}`);
    square.title = squareTooltip(entity, role.name, role.qualifiedName);
    squares.append(square);
  }
  item.append(squares);
  item.addEventListener('click', () => handlers.choose(entity, module));
  return item;
}
