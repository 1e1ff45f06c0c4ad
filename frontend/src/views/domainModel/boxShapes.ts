// The outlines of a diagram box: a rounded body, and a header band with rounded top corners, or
// the whole box as one rounded header when it has no rows (a flow without rows is a pill).
import { HEADER_HEIGHT } from './boxSize';
import { isFlowKind, type NodeKind } from './graph';

const FLOW_RADIUS = HEADER_HEIGHT / 2;
const BOX_RADIUS = 4;

export function bodyRadius(kind: NodeKind): number {
  return isFlowKind(kind) ? FLOW_RADIUS : BOX_RADIUS;
}

export function headerPath(width: number, kind: NodeKind, hasRows: boolean): string {
  const r = Math.min(bodyRadius(kind), width / 2);
  const h = HEADER_HEIGHT;
  const top = `M0,${r}A${r},${r} 0 0 1 ${r},0H${width - r}A${r},${r} 0 0 1 ${width},${r}`;
  if (hasRows) return `${top}V${h}H0Z`;
  return `${top}V${h - r}A${r},${r} 0 0 1 ${width - r},${h}H${r}A${r},${r} 0 0 1 0,${h - r}Z`;
}
