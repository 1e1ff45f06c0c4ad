// The outline of each box: diamonds for Studio Pro's decisions and merges, a hexagon for a
// decision in Auto, pills and circles for events and merges, and rounded boxes for the rest.
import type { FlowBox } from './boxes';

const ROUND_KINDS = new Set(['start', 'end', 'error-end', 'break', 'continue', 'merge']);
const HEXAGON_POINT = 16;

export function bodyPath(box: Pick<FlowBox, 'kind' | 'width' | 'height' | 'rows'>, studio: boolean): string {
  const { width: w, height: h } = box;
  if (studio && (box.kind === 'decision' || box.kind === 'merge')) {
    return `M${n(w / 2)},0L${n(w)},${n(h / 2)}L${n(w / 2)},${n(h)}L0,${n(h / 2)}Z`;
  }
  if (!studio && box.kind === 'decision' && box.rows.length === 0) {
    const p = Math.min(HEXAGON_POINT, w / 2);
    return `M${n(p)},0H${n(w - p)}L${n(w)},${n(h / 2)}L${n(w - p)},${n(h)}H${n(p)}L0,${n(h / 2)}Z`;
  }
  return roundedRect(w, h, ROUND_KINDS.has(box.kind) ? Math.min(15, h / 2) : 4);
}

function roundedRect(w: number, h: number, radius: number): string {
  const r = Math.min(radius, w / 2, h / 2);
  return (
    `M${n(r)},0H${n(w - r)}A${n(r)},${n(r)} 0 0 1 ${n(w)},${n(r)}V${n(h - r)}` +
    `A${n(r)},${n(r)} 0 0 1 ${n(w - r)},${n(h)}H${n(r)}A${n(r)},${n(r)} 0 0 1 0,${n(h - r)}V${n(r)}A${n(r)},${n(r)} 0 0 1 ${n(r)},0Z`
  );
}

function n(value: number): string {
  return String(Math.round(value * 100) / 100);
}
