// The inside of one box: its outline, icon, caption, title lines, rows and open button, written
// into the box's group as SVG elements. Texts go in as text nodes only.
import type { BoxContent, FlowBox } from './boxes';
import type { IconSymbols } from './icons';
import { bodyPath } from './shapes';

const SVG = 'http://www.w3.org/2000/svg';
const LINE = 16;
const OPEN_SIZE = 18;
const OPEN_ARROW = 'M6,12L12,6M7.5,6H12V10.5';

function make<K extends keyof SVGElementTagNameMap>(tag: K, attributes: Record<string, string | number> = {}, text?: string): SVGElementTagNameMap[K] {
  const made = document.createElementNS(SVG, tag);
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, String(value));
  if (text !== undefined) made.textContent = text;
  return made;
}

/** The box's tooltip: its title, or for a folded chain the steps it hides. */
export function boxTooltip(box: FlowBox, summaries: (id: string) => string): string {
  if (box.kind !== 'technical') return box.title;
  return ['Click to show:', ...box.steps.map(summaries)].join('\n');
}

/** "Open Sales.SUB_Total". */
export function openTooltip(calls: string): string {
  return `Open ${calls}`;
}

/** Lines of text, one `tspan` each, 16 apart from the content's title start. */
function textLines(className: string, lines: readonly string[], x: number, firstY: number, centred: boolean): SVGTextElement {
  const text = make('text', { class: className, x, ...(centred ? { 'text-anchor': 'middle' } : {}) });
  lines.forEach((line, index) => text.append(make('tspan', { x, y: firstY + LINE * index }, line)));
  return text;
}

export function fillBox(group: SVGGElement, box: FlowBox, studio: boolean, icons: IconSymbols, tooltip: string): void {
  const content: BoxContent = box.content;
  const parts: Element[] = [make('path', { class: 'body', d: bodyPath(box, studio) }), make('title', {}, tooltip)];
  if (content.rows.length) parts.push(make('line', { class: 'divider', x1: 0, x2: box.width, y1: content.titleHeight, y2: content.titleHeight }));
  if (box.icon && content.icon) parts.push(...icons.uses(box.icon, content.icon.x, content.icon.y));
  if (content.caption) {
    parts.push(textLines('label', [box.label], content.titleX, content.titleY - 6, content.centred));
  }
  if (content.lines.length) {
    parts.push(textLines('title', content.lines, content.titleX, content.titleY + LINE / 2, content.centred));
  }
  for (const row of content.rows) {
    const group = make('g', { class: 'row', transform: `translate(0,${row.y + LINE / 2})` });
    group.append(make('text', { class: 'name', x: 10 }, row.name));
    const value = make('text', { class: 'value', x: content.valueX });
    row.lines.forEach((line, index) => value.append(make('tspan', { x: content.valueX, y: LINE * index }, line)));
    group.append(value);
    parts.push(group);
  }
  if (box.calls) {
    const open = make('g', { class: 'open', transform: `translate(${box.width - 23},${content.titleHeight / 2 - OPEN_SIZE / 2})` });
    open.append(
      make('rect', { width: OPEN_SIZE, height: OPEN_SIZE, rx: 3 }),
      make('path', { d: OPEN_ARROW }),
      make('title', {}, openTooltip(box.calls)),
    );
    parts.push(open);
  }
  group.replaceChildren(...parts);
}
