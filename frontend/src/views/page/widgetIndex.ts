// The widget tree in effect, looked up by id: each widget with its parent, and what a list of
// widgets opens and uses over all its levels.
import type { Target, Widget } from './pageModel';

export interface IndexEntry {
  readonly widget: Widget;
  readonly parent: Widget | undefined;
}

export type WidgetIndex = ReadonlyMap<string, IndexEntry>;

export function indexWidgets(widgets: readonly Widget[]): WidgetIndex {
  const index = new Map<string, IndexEntry>();
  const visit = (widget: Widget, parent: Widget | undefined) => {
    if (!index.has(widget.id)) index.set(widget.id, { widget, parent });
    for (const child of widget.children) visit(child, widget);
  };
  for (const widget of widgets) visit(widget, undefined);
  return index;
}

/** Every widget of the list, depth first. */
export function* everyWidget(widgets: readonly Widget[]): Generator<Widget> {
  for (const widget of widgets) {
    yield widget;
    yield* everyWidget(widget.children);
  }
}

export function countWidgets(widgets: readonly Widget[]): number {
  let count = 0;
  for (const _ of everyWidget(widgets)) count++;
  return count;
}

/** The four lists of what widgets open, distinct names sorted; types other than these are left out. */
export interface OpenedLists {
  readonly page: readonly string[];
  readonly snippet: readonly string[];
  readonly microflow: readonly string[];
  readonly nanoflow: readonly string[];
}

export function openedLists(widgets: Iterable<Widget>): OpenedLists {
  const sets = { page: new Set<string>(), snippet: new Set<string>(), microflow: new Set<string>(), nanoflow: new Set<string>() };
  for (const widget of widgets) {
    for (const target of widget.opens) if (Object.hasOwn(sets, target.type)) sets[target.type as keyof OpenedLists].add(target.name);
  }
  const sorted = (set: Set<string>) => [...set].sort(byName);
  return { page: sorted(sets.page), snippet: sorted(sets.snippet), microflow: sorted(sets.microflow), nanoflow: sorted(sets.nanoflow) };
}

/** The distinct entities the widgets use, sorted. */
export function usedEntities(widgets: Iterable<Widget>): string[] {
  const entities = new Set<string>();
  for (const widget of widgets) for (const entity of widget.entities) entities.add(entity);
  return [...entities].sort(byName);
}

export function firstTarget(widget: Widget): Target | undefined {
  return widget.opens[0];
}

function byName(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}
