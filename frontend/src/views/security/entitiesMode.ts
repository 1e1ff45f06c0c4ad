// Entity access mode: the entities of every module with one square per module role on the
// left, and the chosen entity with its rules table on the right.
import { element } from '../shared/dom';
import { SlicedAppender } from '../shared/slices';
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
  private readonly items = new SlicedAppender();
  detail: HTMLElement | undefined;
  list: HTMLElement | undefined;

  /** Gives the entity shown on the right, if any. */
  draw(grid: HTMLElement, input: EntitiesInput, handlers: EntitiesHandlers): SecuredEntity | undefined {
    const detailScroll = this.detail?.scrollTop ?? 0;
    const listScroll = this.list?.scrollTop ?? 0;
    this.items.cancel();
    const { groups, shown } = passingEntities(input);
    const split = element('div', 'split entity-split');
    const list = element('div', 'entity-side');
    const detail = element('div', 'entity-detail');
    split.append(list, detail);
    grid.replaceChildren(split);
    this.list = list;
    this.detail = detail;
    if (!groups.length) {
      const none = input.modules.every((module) => module.entities.length === 0);
      detail.append(element('p', 'note dim', none ? 'The app has no entities.' : 'Nothing matches the search and filters.'));
      return undefined;
    }
    const parts: (() => Node)[] = [];
    for (const origin of ['own', 'marketplace'] as const) {
      const ofOrigin = groups.filter((group) => group.module.origin === origin);
      if (!ofOrigin.length) continue;
      parts.push(() => element('div', 'origin-label', ORIGIN_TITLES[origin]));
      for (const group of ofOrigin) {
        parts.push(() => moduleHead(group.module, group.entities.length));
        for (const entity of group.entities) {
          parts.push(() => entityItem(entity, group.module, entity === shown?.entity, handlers));
        }
      }
    }
    let restored = listScroll === 0;
    void this.items.append(list, parts, (build) => build(), {
      first: 400,
      afterSlice: () => {
        if (restored) return;
        list.scrollTop = listScroll;
        restored = list.scrollTop >= listScroll - 1;
      },
    });
    if (shown) this.fillDetail(detail, shown.entity, shown.module, input, handlers);
    detail.scrollTop = detailScroll;
    return shown?.entity;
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
