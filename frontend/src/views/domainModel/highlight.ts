// What stays bright when something is pointed at or selected: the node in the centre with every
// line that touches it and the nodes at their other ends; a hovered module with the lines among
// its nodes; the hovered line; the selected association. The rest fades.

export interface HighlightLine {
  readonly id: string;
  readonly source: string;
  readonly target: string;
}

export interface HighlightInput {
  readonly drawn: ReadonlySet<string>;
  readonly lines: readonly HighlightLine[];
  readonly hoveredNode?: string;
  /** The drawn nodes of the module under the pointer in the side panel. */
  readonly hoveredModule?: readonly string[];
  readonly hoveredLine?: string;
  /** A node id, or an association's line id. */
  readonly selected?: string;
}

export interface Highlight {
  /** Whether anything is hovered or selected: only then does the rest fade. */
  readonly any: boolean;
  readonly centre?: string;
  readonly kept: ReadonlySet<string>;
  readonly active: ReadonlySet<string>;
  /** The selected node, when it is drawn. */
  readonly selected?: string;
}

export function highlight(input: HighlightInput): Highlight {
  const { drawn, hoveredModule } = input;
  let centre: string | undefined;
  if (!hoveredModule) {
    if (input.hoveredNode !== undefined && drawn.has(input.hoveredNode)) centre = input.hoveredNode;
    else if (input.selected !== undefined && drawn.has(input.selected)) centre = input.selected;
  }
  const kept = new Set<string>();
  if (centre !== undefined) kept.add(centre);
  for (const id of hoveredModule ?? []) if (drawn.has(id)) kept.add(id);
  const moduleKept = new Set(kept);
  const active = new Set<string>();
  for (const line of input.lines) {
    const isActive =
      (hoveredModule !== undefined && moduleKept.has(line.source) && moduleKept.has(line.target)) ||
      line.id === input.hoveredLine ||
      line.id === input.selected ||
      (centre !== undefined && (line.source === centre || line.target === centre));
    if (!isActive) continue;
    active.add(line.id);
    kept.add(line.source);
    kept.add(line.target);
  }
  // A selection that is not drawn (its module was switched off) fades nothing.
  const selectedShown = input.selected !== undefined && (drawn.has(input.selected) || active.has(input.selected));
  const any = centre !== undefined || hoveredModule !== undefined || input.hoveredLine !== undefined || selectedShown;
  return { any, centre, kept, active, selected: input.selected !== undefined && drawn.has(input.selected) ? input.selected : undefined };
}
