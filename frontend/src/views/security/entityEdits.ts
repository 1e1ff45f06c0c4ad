// What a click on a mark or member cell of the rules table changes: which rule it applies to (or
// why it cannot be changed here), the words of the button, and the steps that qap is asked for.
import { memberAccess, roleAccess, rulesOf, type Right } from './access';
import { shortName, type SecuredEntity } from './securityData';

/** One step of a change: give or take one right ("all" is only taken: the rule goes). */
export interface Step {
  readonly grant: boolean;
  readonly right: string;
}

export type EditTarget =
  | { readonly editable: true; readonly roles: readonly string[]; readonly xpath: string; readonly shared: boolean; readonly isNew: boolean }
  | { readonly editable: false; readonly reason: string };

/** The rule that a change of this role's access applies to. */
export function editTarget(entity: SecuredEntity, role: string): EditTarget {
  const held = rulesOf(entity.rules, role);
  if (held.length === 0) return { editable: true, roles: [role], xpath: '', shared: false, isNew: true };
  if (held.length > 1) return { editable: false, reason: `${shortName(role)} has several rules on this entity; change them in Studio Pro` };
  const rule = entity.rules[held[0]];
  const crowded = rule.roles.find((other) => other !== role && rulesOf(entity.rules, other).length > 1);
  if (crowded !== undefined) {
    return {
      editable: false,
      reason: `${shortName(crowded)}, which shares this rule, has another rule on this entity too; change them in Studio Pro`,
    };
  }
  return { editable: true, roles: rule.roles, xpath: rule.xpath, shared: rule.roles.length > 1, isNew: false };
}

export interface CellChange {
  /** The button's text, and the question the host asks. */
  readonly what: string;
  readonly steps: readonly Step[];
}

/** Giving or taking one of create, read, write and delete. */
export function markChange(entity: SecuredEntity, role: string, right: Right): CellChange {
  const access = roleAccess(entity.rules, role);
  const name = shortName(role);
  if (!access[right]) {
    const steps = access.rules.length === 0 && right !== 'read' ? [{ grant: true, right: 'read' }, { grant: true, right }] : [{ grant: true, right }];
    return { what: `Give ${name} ${right}`, steps };
  }
  if (right === 'read') return { what: `Remove the access rule of ${name}`, steps: [{ grant: false, right: 'all' }] };
  return { what: `Take ${right} from ${name}`, steps: [{ grant: false, right }] };
}

/** One step up the ladder None → Read → Read/write → None for an attribute or association. */
export function memberChange(entity: SecuredEntity, role: string, member: string): CellChange {
  const name = shortName(role);
  const shown = member.includes('.') ? shortName(member) : member;
  switch (memberAccess(entity.rules, role, member).access) {
    case 'None':
      return { what: `Give ${name} Read on ${shown}`, steps: [{ grant: true, right: `read:${member}` }] };
    case 'ReadOnly':
      return { what: `Give ${name} Read/write on ${shown}`, steps: [{ grant: true, right: `write:${member}` }] };
    default:
      return { what: `Give ${name} no access on ${shown}`, steps: [{ grant: false, right: `read:${member}` }] };
  }
}

/** The button's tooltip: its text, and a warning when the rule belongs to other roles too. */
export function editTooltip(change: CellChange, target: EditTarget): string {
  return target.editable && target.shared ? `${change.what}; the rule is shared, so its other roles change too` : change.what;
}
