// The shapes of the graph's nodes: entities are circles; enumerations and flows are rounded
// squares of the same area with a small glyph (a list, a start event and an activity, a bolt).
import type { NodeKind } from '../graph';
import { isEntityKind } from './discs';

/** √π / 2: a square of this half-side per unit radius has the circle's area. */
const SQUARE = 0.886;
const SQUARE_ROUNDING = 0.4;
/** The glyphs are drawn for a radius of 9. */
export const GLYPH_RADIUS = 9;

export const GLYPHS: Readonly<Partial<Record<NodeKind, string>>> = {
  enumeration: 'M-4.5,-3H-4M-1.8,-3H4.5M-4.5,0H-4M-1.8,0H4.5M-4.5,3H-4M-1.8,3H4.5',
  microflow: 'M-5.5,0a1.5,1.5 0 1 0 3,0a1.5,1.5 0 1 0 -3,0M-2.5,0H0.5M0.5,-2.5H5.5V2.5H0.5Z',
  nanoflow: 'M1,-5.5L-3.5,1H0L-1,5.5L3.5,-1H0Z',
};

export const LOOP_ICON = 'M3.3,-1.6A3.6,3.6 0 1 0 3.6,0.7M3.8,-4V-1.4H1.2';

export interface DiscShape {
  /** Half the side of the centred square. */
  readonly half: number;
  readonly rounding: number;
}

export function discShape(kind: NodeKind, radius: number): DiscShape {
  if (isEntityKind(kind)) return { half: radius, rounding: radius };
  const half = radius * SQUARE;
  return { half, rounding: half * SQUARE_ROUNDING };
}
