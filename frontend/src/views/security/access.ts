// What a module role may do with an entity and its members, derived from the entity's access
// rules; the letters that name the rules; and the words for a set of rights.
import type { AccessRule, MemberAccessValue } from './securityData';

export type AccessLevel = 'full' | 'write' | 'read' | 'none';

export interface Rights {
  readonly create: boolean;
  readonly read: boolean;
  readonly write: boolean;
  readonly delete: boolean;
}

export interface RoleAccess extends Rights {
  readonly level: AccessLevel;
  /** The role has rules, and every one of them has an XPath. */
  readonly xpathOnly: boolean;
  /** The indexes of the rules that hold the role. */
  readonly rules: readonly number[];
}

export const RIGHTS = ['create', 'read', 'write', 'delete'] as const;
export type Right = (typeof RIGHTS)[number];

export function rulesOf(rules: readonly AccessRule[], role: string): number[] {
  return rules.flatMap((rule, index) => (rule.roles.includes(role) ? [index] : []));
}

export function levelOf(rights: Rights): AccessLevel {
  if (rights.create || rights.delete) return 'full';
  if (rights.write) return 'write';
  return rights.read ? 'read' : 'none';
}

/** A right is allowed when any rule of the role allows it. */
export function roleAccess(rules: readonly AccessRule[], role: string): RoleAccess {
  const held = rulesOf(rules, role);
  const any = (right: Right) => held.some((index) => rules[index][right]);
  const rights = { create: any('create'), read: any('read'), write: any('write'), delete: any('delete') };
  return { ...rights, level: levelOf(rights), xpathOnly: held.length > 0 && held.every((index) => rules[index].xpath !== ''), rules: held };
}

const RANK: Readonly<Record<string, number>> = { None: 0, ReadOnly: 1, ReadWrite: 2 };
const rank = (access: string) => RANK[access] ?? 0;

export interface MemberAccess {
  readonly access: MemberAccessValue;
  /** The access comes only from rules with an XPath. */
  readonly xpathOnly: boolean;
}

/** The highest access to the member over the role's rules. */
export function memberAccess(rules: readonly AccessRule[], role: string, member: string): MemberAccess {
  let best = 0;
  let plain = false;
  for (const index of rulesOf(rules, role)) {
    const rule = rules[index];
    const found = rule.members.find((each) => each.name === member);
    const value = rank(found ? found.access : 'None');
    if (value > best) {
      best = value;
      plain = rule.xpath === '';
    } else if (value === best && value > 0 && rule.xpath === '') {
      plain = true;
    }
  }
  const access = (['None', 'ReadOnly', 'ReadWrite'] as const)[best];
  return { access, xpathOnly: best > 0 && !plain };
}

/** Rule 0 is A, 25 is Z, 26 is AA: base 26 without a zero. */
export function ruleLetter(index: number): string {
  let letters = '';
  for (let n = index + 1; n > 0; n = Math.floor((n - 1) / 26)) letters = String.fromCharCode(65 + ((n - 1) % 26)) + letters;
  return letters;
}

/** "create, read" or "nothing". */
export function rightsText(rights: Rights): string {
  const allowed = RIGHTS.filter((right) => rights[right]);
  return allowed.length ? allowed.join(', ') : 'nothing';
}

/** How a member access or a rule's access for new members reads. */
export function accessWords(access: string): string {
  if (access === 'ReadWrite') return 'Read/write';
  if (access === 'ReadOnly') return 'Read';
  if (access === 'None') return 'None';
  return access === '' ? '–' : access;
}
