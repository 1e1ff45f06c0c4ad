// The frames drawn around each module's boxes, with the module's name in the corner. They follow
// the boxes (ELK's own containers are not drawn), so they stay right when boxes are moved by hand.
import type { Layer } from '../shared/diagramFrame';
import { boxText } from './boxSize';
import type { Rect } from './routing';

export interface ModuleFrame {
  readonly module: string;
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

const SIDE = 14;
const TOP = 32;
const BOTTOM = 14;

export function moduleFrames(boxes: readonly (Rect & { readonly module: string })[]): ModuleFrame[] {
  const bounds = new Map<string, { x1: number; y1: number; x2: number; y2: number }>();
  for (const box of boxes) {
    const b = bounds.get(box.module);
    if (!b) {
      bounds.set(box.module, { x1: box.x, y1: box.y, x2: box.x + box.width, y2: box.y + box.height });
      continue;
    }
    b.x1 = Math.min(b.x1, box.x);
    b.y1 = Math.min(b.y1, box.y);
    b.x2 = Math.max(b.x2, box.x + box.width);
    b.y2 = Math.max(b.y2, box.y + box.height);
  }
  return [...bounds].map(([module, b]) => ({
    module,
    x: b.x1 - SIDE,
    y: b.y1 - TOP,
    width: b.x2 - b.x1 + 2 * SIDE,
    height: b.y2 - b.y1 + TOP + BOTTOM,
  }));
}

/** One group per module, keyed by name; `menu` gives each frame's context-menu data. */
export function drawModuleFrames(layer: Layer, frames: readonly ModuleFrame[], menu: (module: string) => string): void {
  const groups = layer
    .selectAll<SVGGElement, ModuleFrame>('g.module')
    .data(frames, (frame) => frame.module)
    .join((enter) => {
      const group = enter.append('g').attr('class', 'module');
      group.append('rect').attr('rx', 6);
      group.append('text').attr('x', 12).attr('y', 16);
      group.append('title');
      return group;
    })
    .attr('transform', (frame) => `translate(${frame.x},${frame.y})`)
    .attr('data-vscode-context', (frame) => menu(frame.module));
  groups
    .select('rect')
    .attr('width', (frame) => frame.width)
    .attr('height', (frame) => frame.height);
  // Cut as a box's name is, whole in the tooltip.
  groups.select('text').text((frame) => boxText(frame.module, true));
  groups.select('title').text((frame) => frame.module);
}
