// How much of a large diagram is written out: WebKit lays SVG text out slowly (a few thousand
// texts take a second), and far out no text can be read anyway. So a large diagram shows its
// boxes' names only where they are in view and big enough to read, and their attributes and the
// lines' labels only closer still. A diagram of fewer boxes is always written out in full.
import type { Rect } from './routing';

/** From this many boxes a diagram is large. */
export const LARGE_FROM = 150;
/** The scales from which names, and attributes with labels, are written out. */
export const NAMES_FROM = 0.25;
export const ROWS_FROM = 0.6;
/** The part of a screen around the view that is written out too, so a short pan shows no gaps. */
const AROUND = 0.25;

/** Shell: the box without text; named: with its name; full: with its attributes. */
export type Detail = 'shell' | 'named' | 'full';

export interface View {
  /** What is in view, in drawing units; none while the view has no size (everything counts as in view). */
  readonly rect: Rect | undefined;
  readonly k: number;
  readonly large: boolean;
}

/** The part of the drawing in view for a zoom transform, widened by a quarter screen on each side. */
export function viewRect(size: { width: number; height: number }, transform: { x: number; y: number; k: number }): Rect | undefined {
  if (!(size.width > 0) || !(size.height > 0)) return undefined;
  const { x, y, k } = transform;
  return {
    x: (-x - AROUND * size.width) / k,
    y: (-y - AROUND * size.height) / k,
    width: (size.width * (1 + 2 * AROUND)) / k,
    height: (size.height * (1 + 2 * AROUND)) / k,
  };
}

function inView(box: Rect, rect: Rect | undefined): boolean {
  if (!rect) return true;
  return box.x < rect.x + rect.width && box.x + box.width > rect.x && box.y < rect.y + rect.height && box.y + box.height > rect.y;
}

export function detailOf(box: Rect, view: View): Detail {
  if (!view.large) return 'full';
  if (view.k < NAMES_FROM || !inView(box, view.rect)) return 'shell';
  return view.k < ROWS_FROM ? 'named' : 'full';
}

/** Whether a line's label at this point is written out. */
export function labelShown(at: { x: number; y: number }, view: View): boolean {
  if (!view.large) return true;
  return view.k >= ROWS_FROM && inView({ x: at.x, y: at.y, width: 0, height: 0 }, view.rect);
}
