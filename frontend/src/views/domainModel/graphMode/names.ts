// Where the graph's names go: beside their circle (below, above, right or left, the first place
// that is free), the most connected first, so the hubs keep their names when space runs out. The
// highlight's centre is always named.
import { FreeSpace, type Rectangle } from './freeSpace';

export interface NamedBody {
  readonly id: string;
  readonly x: number;
  readonly y: number;
  readonly radius: number;
  readonly links: number;
  /** The name's width in the 12px font. */
  readonly width: number;
}

export interface NamePlace {
  readonly x: number;
  readonly y: number;
  readonly size: number;
  readonly halo: number;
}

const BLOCKING_RADIUS = 10;

/** The place of every named body (the others are hidden), and the tracker for the line labels. */
export function placeNames(
  bodies: readonly NamedBody[],
  near: readonly string[] | undefined,
  scale: number,
  badges: readonly Rectangle[],
): { places: Map<string, NamePlace>; space: FreeSpace } {
  const space = new FreeSpace(16 / scale);
  for (const body of bodies) {
    if (body.radius * scale >= BLOCKING_RADIUS) {
      space.block({ x: body.x - body.radius, y: body.y - body.radius, width: 2 * body.radius, height: 2 * body.radius });
    }
  }
  for (const badge of badges) space.block(badge);
  const centre = near?.[0];
  const wanted = near ? new Set(near) : undefined;
  const candidates = bodies
    .filter((body) => !wanted || wanted.has(body.id))
    .sort((a, b) => (a.id === centre ? -1 : b.id === centre ? 1 : b.links - a.links));
  const places = new Map<string, NamePlace>();
  for (const body of candidates) {
    const size = (11 + 0.15 * body.radius) / scale;
    const width = (body.width * size) / 12;
    const height = 1.15 * size;
    const below = body.y + body.radius + 2 / scale + height / 2;
    const above = body.y - body.radius - 2 / scale - height / 2;
    const right = body.x + body.radius + 4 / scale + width / 2;
    const left = body.x - body.radius - 4 / scale - width / 2;
    const tries = [
      { x: body.x, y: below },
      { x: body.x, y: above },
      { x: right, y: body.y },
      { x: left, y: body.y },
    ];
    const free = tries.find((at) => space.take({ x: at.x - width / 2, y: at.y - height / 2, width, height }));
    const at = free ?? (body.id === centre ? tries[0] : undefined);
    if (at) places.set(body.id, { x: at.x, y: at.y, size, halo: 3 / scale });
  }
  return { places, space };
}
