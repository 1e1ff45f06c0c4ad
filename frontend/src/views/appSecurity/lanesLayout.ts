// Where everything of the lanes drawing goes: user pills on the left, module boxes with their
// role rows on the right, bars beside the rows. Pure, given a text measure, so that the numbers
// can be checked without a page.
import { cappedWidth } from '../shared/textMeasure';
import { mappedRoles, roleReach, type AppSecurity, type ModuleGroup, type ModuleRoleInfo, type Reach, type UserRole } from './appData';

export const PILL_HEIGHT = 26;
export const PILL_GAP = 8;
const PILL_STEP = PILL_HEIGHT + PILL_GAP;
const PILL_TOP = PILL_STEP / 2;
const COLUMN_GAP = 220;
const HEAD = 26;
const ROW = 22;
const FOOT = 6;
const BOX_GAP = 14;
const BARS_GAP = 20;
export const BAR_WIDTH = 160;
const COUNTS_ROOM = 90;

export type Measure = (text: string, bold: boolean) => number;

/** The most a name takes in the drawing; a longer one is drawn cut (see `fitText`). */
export const NAME_WIDTH = 320;

export interface LaneRow {
  readonly role: ModuleRoleInfo;
  readonly y: number;
  readonly centre: number;
  readonly unmapped: boolean;
  readonly reach: Reach;
  /** The widths of the three bars. */
  readonly bars: readonly [number, number, number];
}

export interface LaneModule {
  readonly group: ModuleGroup;
  readonly y: number;
  readonly height: number;
  readonly rows: readonly LaneRow[];
}

export interface LanePill {
  readonly role: UserRole;
  /** The centre of the pill. */
  readonly y: number;
  /** The qualified names of its shown module roles. */
  readonly moduleRoles: readonly string[];
  readonly idle: boolean;
}

export interface Lanes {
  readonly pillWidth: number;
  readonly moduleX: number;
  readonly moduleWidth: number;
  readonly barsX: number;
  readonly modules: readonly LaneModule[];
  readonly pills: readonly LanePill[];
  readonly width: number;
  readonly height: number;
}

/**
 * Places the pills top-down, at least one step apart and none higher than it wants; when the
 * last would fall below `bottom` they are pushed up from the last one, and finally moved down
 * as a whole so that the first is not above the top.
 */
export function placePills(wanted: readonly number[], bottom: number): number[] {
  const placed: number[] = [];
  for (const [i, y] of wanted.entries()) placed.push(i === 0 ? y : Math.max(y, placed[i - 1] + PILL_STEP));
  const n = placed.length;
  if (n && placed[n - 1] > bottom) {
    placed[n - 1] = Math.min(placed[n - 1], Math.max(bottom, (n - 1) * PILL_STEP + PILL_TOP));
    for (let i = n - 2; i >= 0; i--) placed[i] = Math.min(placed[i], placed[i + 1] - PILL_STEP);
  }
  if (n && placed[0] < PILL_TOP) {
    const shift = PILL_TOP - placed[0];
    for (let i = 0; i < n; i++) placed[i] += shift;
  }
  return placed;
}

export function layOutLanes(app: AppSecurity, groups: readonly ModuleGroup[], measureName: Measure): Lanes {
  const measure: Measure = (text, bold) => cappedWidth(text, NAME_WIDTH, (part) => measureName(part, bold));
  // The star of a manager stays whole beside a cut name.
  const pillWidth = Math.max(120, ...app.userRoles.map((role) => measure(role.name, true) + (role.manageAll ? measureName(' ★', true) : 0) + 36));
  const moduleX = pillWidth + COLUMN_GAP;
  const moduleWidth = Math.max(
    180,
    ...groups.map((group) => measure(group.module, true) + 52),
    ...groups.flatMap((group) => group.roles.map((role) => measure(role.name, false) + 122)),
  );
  const barsX = moduleX + moduleWidth + BARS_GAP;
  const shown = groups.flatMap((group) => group.roles);
  const total = (reach: Reach) => reach.pages + reach.microflows + reach.entities;
  const scale = BAR_WIDTH / Math.max(1, ...shown.map((role) => total(roleReach(role))));
  const mapped = mappedRoles(app);

  let y = 0;
  const modules: LaneModule[] = [];
  const centres = new Map<string, number>();
  for (const group of groups) {
    const rows = group.roles.map((role, index): LaneRow => {
      const rowY = y + HEAD + index * ROW;
      const reach = roleReach(role);
      centres.set(role.qualifiedName, rowY + ROW / 2);
      return {
        role,
        y: rowY,
        centre: rowY + ROW / 2,
        unmapped: !mapped.has(role.qualifiedName),
        reach,
        bars: [reach.pages * scale, reach.microflows * scale, reach.entities * scale],
      };
    });
    const height = HEAD + rows.length * ROW + FOOT;
    modules.push({ group, y, height, rows });
    y += height + BOX_GAP;
  }
  const bottom = modules.length ? y - BOX_GAP : 0;

  const wanting = app.userRoles.map((role) => {
    const moduleRoles = role.moduleRoles.filter((name) => centres.has(name));
    const wanted = moduleRoles.length ? moduleRoles.reduce((sum, name) => sum + centres.get(name)!, 0) / moduleRoles.length : bottom;
    return { role, moduleRoles, wanted };
  });
  wanting.sort((a, b) => a.wanted - b.wanted || a.role.name.localeCompare(b.role.name));
  const placed = placePills(
    wanting.map((each) => each.wanted),
    bottom,
  );
  const pills = wanting.map((each, i) => ({ role: each.role, y: placed[i], moduleRoles: each.moduleRoles, idle: each.moduleRoles.length === 0 }));
  const pillsBottom = pills.length ? Math.max(...placed) + PILL_HEIGHT / 2 : 0;
  return {
    pillWidth,
    moduleX,
    moduleWidth,
    barsX,
    modules,
    pills,
    width: barsX + BAR_WIDTH + COUNTS_ROOM,
    height: Math.max(bottom, pillsBottom),
  };
}

/** The name on a pill: with a star for a user role that may manage all users. */
export function pillText(role: UserRole): string {
  return role.manageAll ? `${role.name} ★` : role.name;
}

/** The link from a pill's right middle to a row's left middle, both control points midway. */
export function linkPath(x1: number, y1: number, x2: number, y2: number): string {
  const middle = (x1 + x2) / 2;
  return `M${x1},${y1}C${middle},${y1} ${middle},${y2} ${x2},${y2}`;
}
