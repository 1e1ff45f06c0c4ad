// The Studio Pro layout: every step where Studio Pro keeps it, with Studio Pro's shapes and only
// its captions. A step without a stored place stands right of the positioned step before it; what
// has no place and no positioned predecessor is left out, so a partly stored flow draws its
// positioned part.
import { bezierLine, type Rect } from './bezier';
import { emptyContent, ICON_SIZE, LINE_HEIGHT, SIDE_PADDING, type BoxContent, type Drawing, type FlowBox, type FlowLine } from './boxes';
import type { FlowDocument, StoredPlace } from './flowDocument';
import { buildGraph, type FlowNode } from './graph';
import { wrapText, type Measure } from './wrap';

const GAP = 60;
const ACTION_WIDTH = 120;
const NOTE_WIDTH = 200;
const NOTE_HEIGHT = 60;
const NOTE_RISE = 60;
const ICON_BAND = 22;
const LOOP_BAND = 30;
const EVENT_KINDS = new Set(['start', 'end', 'error-end', 'break', 'continue']);

/** Whether the kind is drawn as a small shape without text. */
function isEvent(kind: string): boolean {
  return EVENT_KINDS.has(kind);
}

function placeSide(kind: string): number {
  if (kind === 'merge') return 40;
  if (isEvent(kind)) return 20;
  return 60;
}

export function studioDrawing(flow: FlowDocument, measure: Measure): Drawing {
  const graph = buildGraph(flow, 'details');
  const nodes: FlowNode[] = graph.nodes.map((node) => ({ ...node, label: '', rows: [] }));
  flow.parameters.forEach((parameter, index) => {
    nodes.push({
      id: `parameter${index}`,
      kind: 'parameter',
      category: 'other',
      color: null,
      icon: null,
      parent: null,
      label: '',
      title: `$${parameter.name}`,
      rows: [],
      steps: [],
      disabled: false,
      calls: null,
    });
  });

  const places = new Map<string, StoredPlace>();
  const steps = new Map(flow.steps.map((step) => [step.id, step]));
  for (const step of flow.steps) if (step.layout) places.set(step.id, step.layout);
  flow.parameters.forEach((parameter, index) => {
    if (parameter.layout) places.set(`parameter${index}`, parameter.layout);
  });
  flow.notes.forEach((note, index) => {
    if (note.layout) places.set(`note${index}`, note.layout);
  });
  const kinds = new Map(nodes.map((node) => [node.id, node.kind]));
  for (const step of flow.steps) {
    if (places.has(step.id) || !kinds.has(step.id)) continue;
    const from = graph.links.find((link) => link.target === step.id && link.kind !== 'note' && places.has(link.source));
    if (!from) continue;
    const source = places.get(from.source)!;
    const side = placeSide(step.kind);
    places.set(step.id, {
      x: source.x + source.width / 2 + GAP + side / 2,
      y: source.y,
      width: step.kind === 'action' ? ACTION_WIDTH : side,
      height: side,
    });
  }
  flow.notes.forEach((note, index) => {
    const id = `note${index}`;
    if (places.has(id) || !kinds.has(id)) return;
    const first = note.attachedTo[0];
    const at = first === undefined ? undefined : places.get(first);
    if (!at) return;
    places.set(id, { x: at.x, y: at.y - at.height / 2 - NOTE_RISE, width: NOTE_WIDTH, height: NOTE_HEIGHT });
  });

  const drawn = nodes.filter((node) => places.has(node.id));
  const drawnIds = new Set(drawn.map((node) => node.id));
  const containers = new Set(
    drawn.flatMap((node) => (node.parent !== null && drawnIds.has(node.parent) && steps.get(node.parent)?.kind === 'loop' ? [node.parent] : [])),
  );
  const boxes: FlowBox[] = drawn.map((node) => {
    const place = places.get(node.id)!;
    const rect = { x: place.x - place.width / 2, y: place.y - place.height / 2, width: place.width, height: place.height };
    const container = containers.has(node.id);
    return { ...node, ...rect, content: studioContent(node, rect, container, measure), container };
  });

  const rects = new Map<string, Rect>(boxes.map((box) => [box.id, box]));
  const lines: FlowLine[] = [];
  for (const link of graph.links) {
    const from = rects.get(link.source);
    const to = rects.get(link.target);
    if (!from || !to) continue;
    const curve = bezierLine(from, to, link.kind === 'note' ? undefined : link.layout);
    lines.push({ ...link, points: curve.points, labelAt: curve.labelAt });
  }
  return { boxes, lines, studio: true };
}

function studioContent(node: FlowNode, box: Rect, container: boolean, measure: Measure): BoxContent {
  const empty = emptyContent(box.width, box.height);
  if (node.kind === 'merge') return empty;
  // Studio Pro shows an event as its symbol alone: the icon in the middle of the circle.
  if (isEvent(node.kind)) return { ...empty, icon: node.icon ? { x: box.width / 2 - ICON_SIZE / 2, y: box.height / 2 - ICON_SIZE / 2 } : null };
  if (node.kind === 'parameter') return { ...empty, lines: [node.title], titleY: box.height + 2, nameBelow: true };
  if (node.kind === 'loop' || container) {
    const lines = wrapText(node.title, { width: box.width - 41, maxLines: 1, bold: true }, measure);
    return {
      ...empty,
      lines,
      titleY: (LOOP_BAND - LINE_HEIGHT) / 2,
      titleHeight: LOOP_BAND,
      titleX: SIDE_PADDING + (node.icon ? 21 : 0),
      centred: false,
      icon: node.icon ? { x: SIDE_PADDING, y: LOOP_BAND / 2 - ICON_SIZE / 2 } : null,
    };
  }
  if (node.kind === 'note') {
    const maxLines = Math.max(1, Math.floor((box.height - 14) / LINE_HEIGHT));
    const lines = wrapText(node.title, { width: box.width - 20, maxLines, bold: false }, measure);
    return { ...empty, lines, titleY: 7, titleX: SIDE_PADDING, centred: false };
  }
  const decision = node.kind === 'decision';
  const icon = node.icon && !decision ? { x: box.width / 2 - ICON_SIZE / 2, y: 6 } : null;
  const band = icon ? ICON_BAND : 0;
  const lines = decision
    ? wrapText(node.title, { width: box.width * 0.6, maxLines: 2, bold: false }, measure)
    : wrapText(
        node.title,
        {
          width: box.width - 12 - (node.calls ? 20 : 0),
          maxLines: Math.min(3, Math.floor((box.height - band - 6) / LINE_HEIGHT)),
          bold: true,
        },
        measure,
      );
  return {
    ...empty,
    lines,
    titleY: band + (box.height - band - LINE_HEIGHT * lines.length) / 2,
    titleX: (box.width - (node.calls ? 20 : 0)) / 2,
    icon,
  };
}
