// Moving diagram boxes by hand (only with Move on): after 4 pixels a box follows the pointer, and
// its lines are routed again around it. The moves last until the next layout.
import { drag, type D3DragEvent } from 'd3-drag';
import { select } from 'd3-selection';
import type { Layer } from '../shared/diagramFrame';
import type { Box } from './elkGraph';

export interface MoveEvents {
  /** Whether Move is on. */
  enabled(): boolean;
  box(id: string): Box | undefined;
  /** The box is at its new place: route its lines, redraw, renew frames and highlight. */
  moved(box: Box): void;
  /** The pointer in drawing coordinates. */
  pointer(event: PointerLike): [number, number];
  scale(): number;
}

export interface PointerLike {
  readonly clientX: number;
  readonly clientY: number;
}

const MOVE_AFTER = 4;

/** The client position of a drag event's mouse or touch. */
export function clientPoint(source: Event): PointerLike | undefined {
  if ('clientX' in source) return source as MouseEvent;
  const touches = (source as TouchEvent).changedTouches;
  return touches?.length ? touches[0] : undefined;
}

export function attachBoxMoving(layer: Layer, events: MoveEvents): void {
  let moving: { box: Box; grabX: number; grabY: number; startX: number; startY: number; started: boolean } | undefined;
  const behaviour = drag<SVGGElement, unknown, Box | undefined>()
    .filter((event: MouseEvent) => events.enabled() && event.button === 0 && event.target instanceof Element && event.target.closest('.box') !== null)
    .subject((event: D3DragEvent<SVGGElement, unknown, Box | undefined>) => {
      const id = (event.sourceEvent.target as Element).closest('.box')?.getAttribute('data-id');
      return id ? events.box(id) : undefined;
    })
    .clickDistance(MOVE_AFTER)
    .on('start', (event: D3DragEvent<SVGGElement, unknown, Box | undefined>) => {
      const at = clientPoint(event.sourceEvent);
      if (!event.subject || !at) return;
      const [x, y] = events.pointer(at);
      moving = { box: event.subject, grabX: x - event.subject.x, grabY: y - event.subject.y, startX: x, startY: y, started: false };
    })
    .on('drag', (event: D3DragEvent<SVGGElement, unknown, Box | undefined>) => {
      const at = clientPoint(event.sourceEvent);
      if (!moving || !at) return;
      const [x, y] = events.pointer(at);
      if (!moving.started && Math.hypot(x - moving.startX, y - moving.startY) < MOVE_AFTER / events.scale()) return;
      moving.started = true;
      moving.box.x = x - moving.grabX;
      moving.box.y = y - moving.grabY;
      events.moved(moving.box);
    })
    .on('end', () => {
      moving = undefined;
    });
  select(layer.node()!).call(behaviour as never);
}
