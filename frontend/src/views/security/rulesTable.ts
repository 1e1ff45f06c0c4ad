// The rules table of one entity: a column per module role with its rules as lettered chips, its
// rights as marks, the XPaths, what new members get, and the access to each attribute and
// association. With Edit on, marks and member cells are buttons that give or take one right.
import { element } from '../shared/dom';
import { accessWords, memberAccess, RIGHTS, roleAccess, rulesOf, ruleLetter, rightsText, type Right } from './access';
import { editTarget, editTooltip, markChange, memberChange, type CellChange, type EditTarget } from './entityEdits';
import { shortName, type ModuleRole, type SecuredEntity } from './securityData';

export interface EntityEdit {
  readonly entity: string;
  readonly roles: readonly string[];
  readonly xpath: string;
  readonly change: CellChange;
}

export interface RulesTableInput {
  readonly entity: SecuredEntity;
  readonly roles: readonly ModuleRole[];
  /** The module role chosen in the role filter, or "". */
  readonly chosenRole: string;
  readonly editing: boolean;
  /** An entity change is being written: every button waits. */
  readonly waiting: boolean;
  edit(edit: EntityEdit): void;
}

const RIGHT_TITLES: Readonly<Record<Right, string>> = { create: 'Create', read: 'Read', write: 'Write', delete: 'Delete' };

/** The legend above the table. */
export function rulesLegend(): HTMLElement {
  const legend = element('div', 'rules-legend dim');
  const item = (sample: HTMLElement, text: string) => {
    const entry = element('span', 'legend-item');
    entry.append(sample, text);
    legend.append(entry);
  };
  for (const [level, words] of [
    ['read', 'read'],
    ['write', 'write'],
    ['full', 'create or delete'],
  ] as const) {
    item(element('span', `mark on ${level}`, '✓'), ` most the role may do: ${words}`);
  }
  item(element('span', 'rule-chip', 'A'), ' a rule');
  item(element('span', 'rule-chip shared', 'A'), ' one rule for several roles; point at it to see them');
  item(element('span', 'dim', 'none'), ' no XPath: every object');
  item(element('span', '', 'ⓧ'), ' only through a rule with an XPath');
  item(element('span', '', '–'), ' no access');
  item(element('strong', 'dim', 'Role'), ' no rule on this entity');
  return legend;
}

/** "Rule A: User, Admin · read, write · [Status = 'Open'] · new members: Read". */
export function chipTooltip(entity: SecuredEntity, index: number): string {
  const rule = entity.rules[index];
  return [
    `Rule ${ruleLetter(index)}: ${rule.roles.map(shortName).join(', ')}`,
    rightsText(rule),
    rule.xpath || 'every object',
    `new members: ${accessWords(rule.defaultMemberAccess)}`,
  ].join(' · ');
}

/** The distinct member names of all rules, in first-seen order. */
export function memberNames(entity: SecuredEntity): string[] {
  const names: string[] = [];
  for (const rule of entity.rules) for (const member of rule.members) if (!names.includes(member.name)) names.push(member.name);
  return names;
}

export function rulesTable(input: RulesTableInput): HTMLElement {
  const { entity, roles } = input;
  const table = element('table', 'entity-table');
  const lit = new LitRule(table);

  const head = element('tr');
  const corner = element('th', 'corner');
  corner.title = 'Documentation and XPath captions of access rules are not shown: korvane does not give them.';
  head.append(corner);
  for (const role of roles) {
    const cell = element('th', `role-head${rulesOf(entity.rules, role.qualifiedName).length ? '' : ' none'}`);
    // Its title gives the whole qualified name; the name itself is cut to the column.
    cell.append(element('div', 'cut', role.name));
    if (role.qualifiedName === input.chosenRole) cell.classList.add('chosen');
    cell.dataset.role = role.qualifiedName;
    cell.title = role.qualifiedName;
    head.append(cell);
  }
  table.append(element('thead'));
  table.tHead!.append(head);
  const body = element('tbody');
  table.append(body);

  const row = (title: string, cells: (role: ModuleRole) => HTMLElement, className = '', tooltip = '') => {
    const tr = element('tr', className);
    const th = element('th', 'row-head', title);
    if (tooltip) th.title = tooltip;
    tr.append(th, ...roles.map(cells));
    body.append(tr);
  };
  const chip = (index: number) => {
    const rule = entity.rules[index];
    const span = element('span', `rule-chip${rule.roles.length > 1 ? ' shared' : ''}`, ruleLetter(index));
    span.dataset.rule = String(index);
    span.title = chipTooltip(entity, index);
    span.addEventListener('mouseenter', () => lit.light(index, rule.roles));
    span.addEventListener('mouseleave', () => lit.clear());
    return span;
  };

  row('Rules', (role) => {
    const cell = element('td', 'chips');
    for (const index of rulesOf(entity.rules, role.qualifiedName)) cell.append(chip(index));
    return cell;
  }, 'rule-row');

  for (const right of RIGHTS) {
    row(RIGHT_TITLES[right], (role) => {
      const access = roleAccess(entity.rules, role.qualifiedName);
      const mark = element('span', access[right] ? `mark on ${access.level}` : 'mark off', access[right] ? '✓' : '');
      return editCell(input, role, mark, () => markChange(entity, role.qualifiedName, right));
    }, 'right-row');
  }

  row('XPath', (role) => {
    const held = rulesOf(entity.rules, role.qualifiedName);
    const cell = element('td', 'xpath-cell');
    if (!held.length) cell.textContent = '–';
    for (const index of held) {
      const line = element('div', 'rule-line');
      const xpath = entity.rules[index].xpath;
      const value = xpath ? element('span', 'xpath-text', xpath) : element('span', 'dim', 'none');
      if (!xpath) value.title = 'Every object';
      line.append(chip(index), ' ', value);
      cell.append(line);
    }
    return cell;
  }, '', 'Which objects each rule is for');

  row('New members', (role) => {
    const held = rulesOf(entity.rules, role.qualifiedName);
    const cell = element('td');
    if (!held.length) cell.textContent = '–';
    else if (new Set(held.map((index) => entity.rules[index].defaultMemberAccess)).size === 1) {
      cell.textContent = accessWords(entity.rules[held[0]].defaultMemberAccess);
    } else {
      for (const index of held) {
        const line = element('div', 'rule-line');
        line.append(chip(index), ` ${accessWords(entity.rules[index].defaultMemberAccess)}`);
        cell.append(line);
      }
    }
    return cell;
  }, '', 'What attributes and associations added later get');

  const members = memberNames(entity);
  if (members.length) {
    const section = element('tr', 'section-row');
    const title = element('th', '', 'Attributes and associations');
    title.colSpan = roles.length + 1;
    section.append(title);
    body.append(section);
  }
  for (const member of members) {
    const association = member.includes('.');
    const tr = element('tr', 'member-row');
    const th = element('th', 'row-head', association ? `→ ${shortName(member)}` : member);
    th.title = association ? `Association ${member}` : `Attribute ${member}`;
    tr.append(th);
    for (const role of roles) {
      const access = memberAccess(entity.rules, role.qualifiedName, member);
      const words = access.access === 'None' ? '–' : accessWords(access.access);
      const value = element('span', 'member-access', access.xpathOnly ? `${words} ⓧ` : words);
      if (access.xpathOnly) value.title = 'Only for the objects an XPath selects';
      const cell = editCell(input, role, value, () => memberChange(entity, role.qualifiedName, member));
      // The access is the cell's class: "ReadWrite", "ReadOnly" or "None".
      cell.classList.add(access.access);
      tr.append(cell);
    }
    body.append(tr);
  }
  return table;
}

/** A cell that shows `content`, or with Edit on a button around it that asks for the change. */
function editCell(input: RulesTableInput, role: ModuleRole, content: HTMLElement, change: () => CellChange): HTMLElement {
  const cell = element('td');
  if (!input.editing) {
    cell.append(content);
    return cell;
  }
  const target: EditTarget = editTarget(input.entity, role.qualifiedName);
  const button = element('button', 'edit-cell');
  button.append(content);
  if (input.waiting) {
    button.disabled = true;
    button.classList.add('waiting');
    button.title = 'Writing the last change…';
  } else if (!target.editable) {
    button.disabled = true;
    button.title = target.reason;
  } else {
    const wanted = change();
    button.title = editTooltip(wanted, target);
    button.setAttribute('aria-label', wanted.what);
    button.addEventListener('click', () =>
      input.edit({ entity: input.entity.qualifiedName, roles: target.roles, xpath: target.xpath, change: wanted }),
    );
  }
  cell.append(button);
  return cell;
}

/** Pointing at a chip lights every chip of its rule and the headers of its roles. */
class LitRule {
  constructor(private readonly table: HTMLElement) {}

  light(index: number, roles: readonly string[]): void {
    this.clear();
    for (const chip of this.table.querySelectorAll<HTMLElement>(`.rule-chip[data-rule="${index}"]`)) chip.classList.add('lit');
    for (const head of this.table.querySelectorAll<HTMLElement>('th.role-head')) {
      if (roles.includes(head.dataset.role ?? '')) head.classList.add('lit');
    }
  }

  clear(): void {
    for (const each of this.table.querySelectorAll('.lit')) each.classList.remove('lit');
  }
}
