// Drawing the diagrams' lines and labels with d3 data joins keyed by id, so a redraw moves,
// adds and removes only what changed.
//
// A line is a group `g.line.<kind>` (plus `clickable`) holding a wide transparent `path.hit` for
// the pointer, the visible `path.stroke` with its markers, and a `title`. While boxes are dragged,
// the view changes the lines' points and calls `redrawLinePaths`, which touches only the `d`s.
// Straight lines that move on every frame (the graph's) may be `line` elements instead, whose
// ends can be moved without a new path text (`svgMoves.ts`).
import { select, type Selection } from 'd3-selection';
import type { Layer } from './diagramFrame';
import { num, roundedPath, type Point } from './polyline';

export interface DrawnLine {
  readonly id: string;
  readonly kind: string;
  readonly points: readonly Point[];
}

export interface LineHandlers<L extends DrawnLine> {
  title(line: L): string;
  /** The id of the marker at the start, or none. */
  markerStart(line: L): string | undefined;
  markerEnd(line: L): string | undefined;
  /** Called with the line when the pointer enters it and with null when it leaves. */
  hover(line: L | null): void;
  /** Without it the lines are not clickable. The click does not reach the background. */
  click?(line: L, event: MouseEvent): void;
}

export interface Label {
  readonly key: string;
  readonly text: string;
  readonly at: Point;
  readonly className: string;
}

export type LineGroups<L> = Selection<SVGGElement, L, SVGGElement, unknown>;

/**
 * Draws one group per line into the layer and gives the groups (for classes such as `active`).
 * `straight`: each line goes from its first point to its last, as `line` elements; a layer keeps
 * to one of the two shapes.
 */
export function drawLines<L extends DrawnLine>(layer: Layer, lines: readonly L[], handlers: LineHandlers<L>, straight = false): LineGroups<L> {
  const click = handlers.click;
  const shape = straight ? 'line' : 'path';
  const groups = layer
    .selectAll<SVGGElement, L>('g.line')
    .data(lines, (line) => line.id)
    .join((enter) => {
      const group = enter.append('g');
      group.append(shape).attr('class', 'hit');
      group.append(shape).attr('class', 'stroke');
      group.append('title');
      return group;
    })
    .attr('class', (line) => `line ${line.kind}${click ? ' clickable' : ''}`);
  const outline = (parts: Selection<SVGElement, L, SVGGElement, unknown>) => {
    if (!straight) return parts.attr('d', (line) => roundedPath(line.points));
    const end = (line: L, last: boolean) => line.points[last ? line.points.length - 1 : 0] ?? { x: 0, y: 0 };
    return parts
      .attr('x1', (line) => num(end(line, false).x))
      .attr('y1', (line) => num(end(line, false).y))
      .attr('x2', (line) => num(end(line, true).x))
      .attr('y2', (line) => num(end(line, true).y));
  };
  outline(groups.select<SVGElement>(`${shape}.hit`));
  outline(groups.select<SVGElement>(`${shape}.stroke`))
    .attr('marker-start', (line) => markerUrl(handlers.markerStart(line)))
    .attr('marker-end', (line) => markerUrl(handlers.markerEnd(line)));
  groups.select('title').text((line) => handlers.title(line));
  groups.on('mouseenter', (_event: MouseEvent, line) => handlers.hover(line)).on('mouseleave', () => handlers.hover(null));
  if (click) {
    groups.on('click', (event: MouseEvent, line) => {
      event.stopPropagation();
      click(line, event);
    });
  } else {
    groups.on('click', null);
  }
  return groups;
}

/** Recomputes the `d` of every line path in the layer from its line's current points. */
export function redrawLinePaths(layer: Layer): void {
  layer.selectAll<SVGGElement, DrawnLine>('g.line').each(function (line) {
    select(this).selectAll('path').attr('d', roundedPath(line.points));
  });
}

/** Draws one `text` per label key into the layer. */
export function drawLabels(layer: Layer, labels: readonly Label[]): void {
  layer
    .selectAll<SVGTextElement, Label>('text')
    .data(labels, (label) => label.key)
    .join('text')
    .attr('class', (label) => label.className)
    .attr('x', (label) => label.at.x)
    .attr('y', (label) => label.at.y)
    .text((label) => label.text);
}

function markerUrl(id: string | undefined): string | null {
  return id ? `url(#${id})` : null;
}
