// The legend at the bottom left: a small sample of every kind of node and line that is drawn,
// with the notes that apply. Rebuilt with every drawing; hidden when nothing is drawn.
import { element, find } from '../shared/dom';
import type { LayoutMode } from './choices';
import { isFlowKind, type NodeKind } from './graph';
import { discShape, LOOP_ICON } from './graphMode/discShapes';
import { BADGE_HEIGHT } from './graphMode/selfBadge';
import { legendItems, type LegendInput, type LegendItem } from './legendItems';
import { svgElement } from './svg';

const SAMPLE_WIDTH = 34;
const SAMPLE_HEIGHT = 18;
const MARKER_SIZE = 11;
const GRAPH_SAMPLE_RADIUS = 7;

/** The width of `main` at which the legend leaves the drawing alone. */
const NARROW = 420;

export class Legend {
  readonly details = find<HTMLDetailsElement>('#legend');
  private readonly items = find('#legend-items');
  /** What the legend shows now, so that an unchanged legend is not built again. */
  private shown: string | undefined;

  constructor() {
    const legend = this.details;
    const main = legend?.parentElement;
    if (!legend || !main || typeof ResizeObserver !== 'function') return;
    new ResizeObserver(() => legend.classList.toggle('narrow', main.clientWidth <= NARROW)).observe(main);
  }

  /** Rebuilds the legend for what is drawn; hides it when nothing is. */
  render(input: LegendInput, drawnAnything: boolean): void {
    if (!this.details || !this.items) return;
    const key = drawnAnything ? JSON.stringify(legendItems(input)) : '';
    if (key === this.shown) return;
    this.shown = key;
    this.details.hidden = !drawnAnything;
    if (!drawnAnything) {
      this.items.replaceChildren();
      return;
    }
    const groups = { node: element('div', 'legend-group'), line: element('div', 'legend-group'), note: element('div', 'legend-group legend-notes') };
    legendItems(input).forEach((item, i) => {
      if (item.type === 'note') {
        groups.note.append(element('div', 'legend-note', item.text));
        return;
      }
      const row = element('div', 'legend-item');
      row.append(sample(item, input.mode, i), element('span', '', item.text));
      (item.type === 'node' ? groups.node : groups.line).append(row);
    });
    this.items.replaceChildren(...[groups.node, groups.line, groups.note].filter((group) => group.childElementCount));
  }

  /** The right edge of the open legend, from the left of `main`; 0 when it is hidden or closed. */
  rightEdge(): number {
    const legend = this.details;
    const main = legend?.parentElement;
    if (!legend || !main || legend.hidden || !legend.open) return 0;
    return legend.getBoundingClientRect().right - main.getBoundingClientRect().left;
  }
}

function sample(item: Exclude<LegendItem, { type: 'note' }>, mode: LayoutMode, index: number): SVGSVGElement {
  const svg = svgElement('svg', {
    class: 'legend-sample',
    width: SAMPLE_WIDTH,
    height: SAMPLE_HEIGHT,
    viewBox: `${-SAMPLE_WIDTH / 2} ${-SAMPLE_HEIGHT / 2} ${SAMPLE_WIDTH} ${SAMPLE_HEIGHT}`,
    'aria-hidden': 'true',
  });
  if (item.type === 'node') {
    svg.append(mode === 'graph' ? discSample(item.kind, item.stub) : boxSample(item.kind, item.stub));
    return svg;
  }
  if (item.type === 'self' && mode === 'graph') {
    const disc = discSample('persistent', false);
    const badge = svgElement('g', { class: 'badge', transform: `translate(6,-3) scale(0.6)` });
    badge.append(
      svgElement('rect', { x: -BADGE_HEIGHT / 2, y: -BADGE_HEIGHT / 2, width: BADGE_HEIGHT, height: BADGE_HEIGHT, rx: BADGE_HEIGHT / 2 }),
      svgElement('path', { d: LOOP_ICON }),
    );
    disc.append(badge);
    svg.append(disc);
    return svg;
  }
  const markerId = `legend-marker-${index}`;
  const triangle = item.type === 'line' && item.kind === 'generalization';
  svg.append(marker(markerId, triangle));
  const kind = item.type === 'line' ? item.kind : 'association';
  const line = svgElement('g', { class: `line ${kind}` });
  line.append(svgElement('path', { class: 'stroke', d: item.type === 'self' ? 'M-8,-5H8V5H-6' : 'M-14,0H15', 'marker-end': `url(#${markerId})` }));
  svg.append(line);
  return svg;
}

function boxSample(kind: NodeKind, stub: boolean): SVGGElement {
  const group = svgElement('g', { class: `box ${kind}${stub ? ' stub' : ''}` });
  group.append(svgElement('rect', { class: 'body', x: -12, y: -6, width: 24, height: 12, rx: isFlowKind(kind) ? 6 : 2 }));
  return group;
}

function discSample(kind: NodeKind, stub: boolean): SVGGElement {
  const group = svgElement('g', { class: `disc ${kind}${stub ? ' stub' : ''}` });
  const { half, rounding } = discShape(kind, GRAPH_SAMPLE_RADIUS);
  group.append(svgElement('rect', { class: 'body', x: -half, y: -half, width: 2 * half, height: 2 * half, rx: rounding }));
  return group;
}

/** A copy of the diagram's line end at a fixed size (the diagram's own change with the zoom). */
function marker(id: string, triangle: boolean): SVGDefsElement {
  const defs = svgElement('defs');
  const size = triangle ? 12 : 10;
  const end = svgElement('marker', {
    id,
    viewBox: `0 0 ${size} ${size}`,
    refX: triangle ? 11 : 9,
    refY: size / 2,
    markerWidth: MARKER_SIZE,
    markerHeight: MARKER_SIZE,
    markerUnits: 'userSpaceOnUse',
    orient: 'auto',
    class: triangle ? 'legend-triangle' : 'legend-arrow',
  });
  end.append(svgElement('path', { d: triangle ? 'M1,1L11,6L1,11Z' : 'M1,1L9,5L1,9' }));
  defs.append(end);
  return defs;
}
