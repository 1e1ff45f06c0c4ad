// What a large diagram leaves out of the page (the texts far from the view or too small to read
// there), made apart for its export, so that the file holds every name, attribute and label. The
// graph shows its line labels only for a highlight, which an export leaves out: none are added.
import { select } from 'd3-selection';
import type { Layer } from '../shared/diagramFrame';
import { drawLabels, type Label } from '../shared/lines';
import type { LeftOut } from '../shared/svgExport';
import type { BoxLayer } from './boxLayer';
import { labelsOf } from './lineLabels';
import type { LineLayer } from './lineLayer';

export function leftOutParts(boxes: BoxLayer, lines: LineLayer, diagram: () => boolean): LeftOut {
  return (element) => {
    if (!diagram()) return undefined;
    if (element === lines.labelsLayer.node()) return missingLabels(lines);
    return element.classList.contains('box') ? boxes.leftOut(element) : undefined;
  };
}

function missingLabels(lines: LineLayer): Element[] {
  const layer = lines.labelsLayer.node()!;
  const shown = new Set<string>();
  for (const text of layer.querySelectorAll<SVGTextElement & { __data__?: Label }>('text')) if (text.__data__) shown.add(text.__data__.key);
  const missing = lines.drawn.flatMap((line) => labelsOf(line)).filter((label) => !shown.has(label.key));
  if (!missing.length) return [];
  const apart = document.createElementNS('http://www.w3.org/2000/svg', 'g');
  drawLabels(select(apart) as unknown as Layer, missing);
  return [apart];
}
