// Where a diagram box's badges go: one per layer with notes, the annotation badge first at the
// given point and the plan badge to its left, so they grow leftwards from the box's corner.
import type { Layer, Note } from './notes';

export type MovedTest = (note: Note) => boolean;

export interface BadgePlace {
  readonly layer: Layer;
  readonly notes: readonly Note[];
  /** Some note was written for a step that does something else now. */
  readonly moved: boolean;
  /** The number of notes, or "?" when moved. */
  readonly label: string;
  /** The badge's centre. */
  readonly x: number;
  readonly y: number;
}

export const BADGE_RADIUS = 8;
const BADGE_GAP = 3;

export function badgePlaces(notes: readonly Note[], x: number, y: number, moved?: MovedTest): BadgePlace[] {
  const places: BadgePlace[] = [];
  for (const layer of ['annotation', 'plan'] as const) {
    const mine = notes.filter((note) => note.layer === layer);
    if (!mine.length) continue;
    const isMoved = moved ? mine.some(moved) : false;
    places.push({
      layer,
      notes: mine,
      moved: isMoved,
      label: isMoved ? '?' : String(mine.length),
      x: x - BADGE_RADIUS - places.length * (2 * BADGE_RADIUS + BADGE_GAP),
      y,
    });
  }
  return places;
}
