// The badge of a node that links to itself: a pill with a loop arrow, and the number of such
// links when there is more than one.
import { shownId } from '../flowTable';
import type { Link } from '../links';

export const BADGE_HEIGHT = 15;
const DIGIT_WIDTH = 6;
const COUNT_GAP = 4;
/** Below this radius on the screen the badge would hide the circle. */
export const BADGE_MIN_RADIUS = 5;

export function badgeWidth(count: number): number {
  return count > 1 ? BADGE_HEIGHT + COUNT_GAP + DIGIT_WIDTH * String(count).length : BADGE_HEIGHT;
}

/** "Order is linked to itself:" and a line per link, "Order_ReplacedBy (* → 1)". */
export function badgeTooltip(name: string, links: readonly Link[]): string {
  return [`${name} is linked to itself:`, ...links.map((link) => `${link.label || shownId(link.id)} (${link.sourceEnd} → ${link.targetEnd})`)].join('\n');
}

/** The badge's centre relative to the circle's, at the circle's upper right. */
export function badgeOffset(radius: number, scale: number): { x: number; y: number } {
  const out = radius * Math.SQRT1_2 + 2 / scale;
  return { x: out, y: -out };
}
