// The boxes in the drawing, one group each, kept by id across drawings. A new drawing touches
// only what changed: WebKit lays a box's texts out again whenever its group's transform is set,
// even to the same value, and that is the dearest part of drawing. New and changed boxes in view
// are filled at once, the others in slices, one per animation frame, nearest to the view first.
import { nextFrame } from '../shared/nextFrame';
import type { Box } from '../shared/zoomMath';
import { boxTooltip, fillBox } from './boxContent';
import type { Drawing, FlowBox } from './boxes';
import type { IconSymbols } from './icons';

export interface BoxHandlers {
  click(box: FlowBox, event: MouseEvent): void;
  doubleClick(box: FlowBox, event: MouseEvent): void;
  /** The open button of a box that calls a flow. */
  open(box: FlowBox): void;
  /** The summary of a step, for the tooltips of folded chains. */
  summary(id: string): string;
  /** Adds the overlay's badges to a filled box. */
  badges(group: SVGGElement, box: FlowBox): void;
  /** The box's `data-vscode-context`. */
  menu(box: FlowBox): string;
}

/** Boxes in view are filled at once, up to this many; the rest so many per animation frame. */
const FIRST_SLICE = 60;
const SLICE = 20;
const SVG = 'http://www.w3.org/2000/svg';

/** A class name made only of what class names may hold, so no text from the project adds classes. */
export function classToken(value: string): string {
  return value.toLowerCase().replace(/[^a-z0-9_-]+/g, '-');
}

export function boxClasses(box: FlowBox, studio: boolean): string {
  const classes = ['box', 'step', classToken(box.kind), classToken(box.category)];
  if (box.container) classes.push('container');
  if (box.color) classes.push(`color-${classToken(box.color)}`);
  if (box.rows.length) classes.push('detailed');
  if (box.disabled) classes.push('disabled');
  if (studio) classes.push('studio');
  return classes.join(' ');
}

/** The boxes by their distance from the view, nearest first (0: in view); without a view, all in order. */
export function fillOrder(boxes: readonly FlowBox[], view: Box | undefined): Array<{ box: FlowBox; distance: number }> {
  const distance = (box: FlowBox) => {
    if (!view) return 0;
    const dx = Math.max(view.x - (box.x + box.width), box.x - (view.x + view.width), 0);
    const dy = Math.max(view.y - (box.y + box.height), box.y - (view.y + view.height), 0);
    return Math.hypot(dx, dy);
  };
  return boxes.map((box) => ({ box, distance: distance(box) })).sort((a, b) => a.distance - b.distance);
}

/** What a box's inside is made from; a box whose key did not change keeps its elements. */
function contentKey(box: FlowBox, studio: boolean, tooltip: string): string {
  return JSON.stringify([studio, box.kind, box.width, box.height, box.label, box.icon, box.calls, box.content, tooltip]);
}

interface Written {
  classes: string;
  transform: string;
  menu: string;
  content: string;
  tooltip: string;
}

export class BoxLayer {
  private readonly groups = new Map<string, SVGGElement>();
  private readonly shown = new WeakMap<SVGGElement, FlowBox>();
  private readonly written = new WeakMap<SVGGElement, Written>();
  private queue: Array<() => void> = [];
  private scheduled = false;
  private drained: Array<() => void> = [];
  private selected: string | undefined;

  constructor(
    private readonly containers: SVGGElement,
    private readonly boxes: SVGGElement,
    private readonly icons: IconSymbols,
    private readonly handlers: BoxHandlers,
  ) {}

  /** Shows the drawing's boxes; the promise settles when every one is written. */
  draw(drawing: Drawing, view: Box | undefined): Promise<void> {
    const ids = new Set(drawing.boxes.map((box) => box.id));
    for (const [id, group] of this.groups) {
      if (ids.has(id)) continue;
      group.remove();
      this.groups.delete(id);
    }
    const work: Array<() => void> = [];
    let inView = 0;
    for (const { box, distance } of fillOrder(drawing.boxes, view)) {
      const write = this.writer(box, drawing.studio);
      if (!write) continue;
      if (distance === 0) inView++;
      work.push(write);
    }
    // Without a view (a hidden tab) everything is written at once, as nothing is painted meanwhile.
    for (const write of work.splice(0, view ? Math.min(inView, FIRST_SLICE) : work.length)) write();
    this.queue = work;
    return this.whenWritten();
  }

  /** Settles when every box of the last drawing is written. */
  whenWritten(): Promise<void> {
    if (!this.queue.length) return Promise.resolve();
    this.schedule();
    return new Promise((resolve) => this.drained.push(resolve));
  }

  /** Marks the box with this id as the selected one. */
  select(id: string | undefined): void {
    this.selected = id;
    for (const [boxId, group] of this.groups) group.classList.toggle('selected', boxId === id);
  }

  /** Every box group with the box it shows. */
  each(visit: (group: SVGGElement, box: FlowBox) => void): void {
    for (const group of this.groups.values()) {
      const box = this.shown.get(group);
      if (box) visit(group, box);
    }
  }

  /** Writes the badges and context-menu data of every box again (the overlays changed). */
  renewOverlay(): void {
    this.each((group, box) => {
      for (const badge of group.querySelectorAll(':scope > .overlay-badge')) badge.remove();
      if (this.written.get(group)?.content) this.handlers.badges(group, box);
      this.setMenu(group, box);
    });
  }

  /** What must be done to show `box`, or nothing when its group shows it already. */
  private writer(box: FlowBox, studio: boolean): (() => void) | undefined {
    const existing = this.groups.get(box.id);
    const has = existing && this.written.get(existing);
    // A box new to the drawing is worked out when its slice comes, not now.
    let wanted = has ? this.wanted(box, studio) : undefined;
    if (existing && has && wanted && has.classes === wanted.classes && has.transform === wanted.transform && has.content === wanted.content) {
      // Only the datum and the menu, which cost nothing to lay out.
      this.shown.set(existing, box);
      if (has.menu !== wanted.menu) {
        existing.setAttribute('data-vscode-context', wanted.menu);
        has.menu = wanted.menu;
      }
      return undefined;
    }
    const target = existing ?? this.create(box.id);
    this.groups.set(box.id, target);
    this.shown.set(target, box);
    return () => {
      wanted ??= this.wanted(box, studio);
      const before = this.written.get(target);
      const layer = box.container ? this.containers : this.boxes;
      if (target.parentNode !== layer) layer.append(target);
      if (before?.classes !== wanted.classes) {
        target.setAttribute('class', wanted.classes);
        target.classList.toggle('selected', box.id === this.selected);
      }
      if (before?.transform !== wanted.transform) target.setAttribute('transform', wanted.transform);
      if (before?.content !== wanted.content) {
        fillBox(target, box, studio, this.icons, wanted.tooltip);
        this.handlers.badges(target, box);
      }
      if (before?.menu !== wanted.menu) target.setAttribute('data-vscode-context', wanted.menu);
      this.written.set(target, wanted);
    };
  }

  private wanted(box: FlowBox, studio: boolean): Written {
    const tooltip = boxTooltip(box, this.handlers.summary);
    return {
      classes: boxClasses(box, studio),
      transform: `translate(${box.x},${box.y})`,
      menu: this.handlers.menu(box),
      content: contentKey(box, studio, tooltip),
      tooltip,
    };
  }

  private setMenu(group: SVGGElement, box: FlowBox): void {
    const written = this.written.get(group);
    if (!written) return;
    const menu = this.handlers.menu(box);
    if (written.menu === menu) return;
    group.setAttribute('data-vscode-context', menu);
    written.menu = menu;
  }

  private create(id: string): SVGGElement {
    const group = document.createElementNS(SVG, 'g');
    group.setAttribute('class', 'box');
    group.dataset.id = id;
    group.addEventListener('click', (event) => {
      event.stopPropagation();
      const box = this.shown.get(group);
      if (!box) return;
      if ((event.target as Element).closest?.('.open')) this.handlers.open(box);
      else this.handlers.click(box, event);
    });
    group.addEventListener('dblclick', (event) => {
      event.stopPropagation();
      const box = this.shown.get(group);
      if (box && !(event.target as Element).closest?.('.open')) this.handlers.doubleClick(box, event);
    });
    return group;
  }

  private schedule(): void {
    if (this.scheduled) return;
    this.scheduled = true;
    // The slice runs in a task of its own after the frame, so that input and the workbench get
    // their turn between two paints instead of one paint following the other.
    void nextFrame().then(() => new Promise<void>((resolve) => setTimeout(resolve, 0))).then(() => {
      this.scheduled = false;
      for (const write of this.queue.splice(0, SLICE)) write();
      if (this.queue.length) this.schedule();
      else for (const resolve of this.drained.splice(0)) resolve();
    });
  }
}
