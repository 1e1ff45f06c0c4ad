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
  scale(): number;
}

const MOVE_AFTER = 4;

export function attachBoxMoving(layer: Layer, events: MoveEvents): void {
  let moving: { box: Box; startX: number; startY: number; started: boolean } | undefined;
  const behaviour = drag<SVGGElement, unknown, Box | undefined>()
    .filter((event: MouseEvent) => events.enabled() && event.button === 0 && event.target instanceof Element && event.target.closest('.box') !== null)
    .subject((event: D3DragEvent<SVGGElement, unknown, Box | undefined>) => {
      const id = (event.sourceEvent.target as Element).closest('.box')?.getAttribute('data-id');
      return id ? events.box(id) : undefined;
    })
    .clickDistance(MOVE_AFTER)
    .on('start', (event: D3DragEvent<SVGGElement, unknown, Box | undefined>) => {
      moving = event.subject ? { box: event.subject, startX: event.x, startY: event.y, started: false } : undefined;
    })
    .on('drag', (event: D3DragEvent<SVGGElement, unknown, Box | undefined>) => {
      if (!moving) return;
      if (!moving.started && Math.hypot(event.x - moving.startX, event.y - moving.startY) < MOVE_AFTER / events.scale()) return;
      moving.started = true;
      moving.box.x = event.x;
      moving.box.y = event.y;
      events.moved(moving.box);
    })
    .on('end', () => {
      moving = undefined;
    });
  select(layer.node()!).call(behaviour as never);
}
