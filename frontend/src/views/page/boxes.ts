// The middle of the view: one box per widget, nested as the widgets are, arranged in the rows of
// their parents. Built once per document; hover and selection only change classes afterwards.
import { menuContextText } from '../overlay/menuContext';
import { element } from '../shared/dom';
import type { Widget } from './pageModel';
import { arrangeChildren, type Row } from './rows';
import { firstTarget } from './widgetIndex';
import { widgetCategory, widgetLabel } from './widgetTypes';
import { visibility, widgetBinding, widgetText } from './widgetTexts';

export const NO_WIDGETS = 'There are no widgets in this document.';
export const NOT_ALL_READ = 'Not all details can be read';

/**
 * The boxes of a widget tree in a `content` container, made a slice at a time: laying out a
 * thousand boxes at once would hold the window's thread for far longer than a frame. Each step
 * makes about `budget` boxes in document order, so the top of the page is there first.
 */
export class BoxDrawing {
  readonly content = element('div', 'content');
  /** Each widget's box by id, as far as drawn. */
  readonly boxes = new Map<string, HTMLElement>();
  private readonly jobs: Job[] = [];

  constructor(widgets: readonly Widget[]) {
    if (!widgets.length) this.content.append(element('p', 'dim', NO_WIDGETS));
    else this.jobs.push(job(this.content, undefined, widgets));
  }

  get done(): boolean {
    return this.jobs.length === 0;
  }

  /** Makes about `budget` more boxes; gives whether all are made. */
  step(budget: number): boolean {
    let count = 0;
    while (count < budget && this.jobs.length) {
      const next = this.jobs[this.jobs.length - 1];
      const row = next.rows[next.index++];
      if (next.index >= next.rows.length) this.jobs.pop();
      const frames: Job[] = [];
      const boxes = row.widgets.map((widget) => {
        const drawn = box(widget, this.boxes);
        const inside = job(drawn, widget, widget.children);
        if (inside.rows.length) frames.push(inside);
        return drawn;
      });
      count += boxes.length;
      next.container.append(rowElement(row, boxes));
      // The frames of this row come before the rows after it.
      for (let i = frames.length - 1; i >= 0; i--) this.jobs.push(frames[i]);
    }
    return this.done;
  }
}

/** The rows of one container still to be drawn. */
interface Job {
  readonly container: HTMLElement;
  readonly rows: readonly Row[];
  index: number;
}

function job(container: HTMLElement, parent: Widget | undefined, children: readonly Widget[]): Job {
  return { container, rows: arrangeChildren(parent, children), index: 0 };
}

/** A row of one widget that does not wrap is its box; other rows line their boxes up. */
function rowElement(row: Row, boxes: readonly HTMLElement[]): HTMLElement {
  if (boxes.length === 1 && !row.wrap) return boxes[0];
  const line = element('div', row.wrap ? 'line-up wrap' : 'line-up');
  boxes.forEach((child, index) => {
    if (!row.wrap) child.style.flexGrow = String(row.weights[index]);
    line.append(child);
  });
  return line;
}

function box(widget: Widget, boxes: Map<string, HTMLElement>): HTMLElement {
  const frame = widget.children.length > 0;
  const classes = ['widget', widgetCategory(widget)];
  if (frame) classes.push('frame');
  if (widget.around) classes.push('around');
  const made = element('div', classes.join(' '));
  made.dataset.id = widget.id;
  if (!boxes.has(widget.id)) boxes.set(widget.id, made);
  made.append(head(widget));
  const text = widgetText(widget);
  if (text) made.append(element('div', 'text', text));
  const binding = widgetBinding(widget);
  if (binding) made.append(element('div', 'binding', binding));
  if (widget.partial) made.append(element('div', 'binding', NOT_ALL_READ));
  const target = firstTarget(widget);
  if (target) {
    made.setAttribute(
      'data-vscode-context',
      menuContextText({ section: 'widget', name: widget.name ?? widgetLabel(widget), opensType: target.type, opensName: target.name }),
    );
  }
  return made;
}

function head(widget: Widget): HTMLElement {
  const line = element('div', 'head');
  line.append(element('span', 'type', widgetLabel(widget)));
  line.append(element('span', 'name', widget.name ?? ''));
  const shown = visibility(widget);
  if (shown) {
    const tag = element('span', 'tag', shown.tag);
    tag.title = shown.title;
    line.append(tag);
  }
  const target = firstTarget(widget);
  if (target) {
    const go = element('button', 'go', '↗');
    go.type = 'button';
    go.title = `Open ${target.name}`;
    go.setAttribute('aria-label', go.title);
    line.append(go);
  }
  return line;
}
