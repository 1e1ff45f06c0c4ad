// The rows of the widget tree: the widgets depth first with their depth, without the children of
// closed widgets; with a search, every widget open and only those that match or hold a match.
import type { Widget } from './pageModel';
import { widgetLabel } from './widgetTypes';

export interface OutlineRow {
  readonly widget: Widget;
  readonly depth: number;
  readonly parent: Widget | undefined;
  /** Has children, so it has an arrow. */
  readonly branch: boolean;
  /** Its children are shown (always, during a search). */
  readonly open: boolean;
}

/** The search as the tree compares it: trimmed, lower case. */
export function searchKey(search: string): string {
  return search.trim().toLowerCase();
}

const haystacks = new WeakMap<Widget, string>();

/** Whether the widget's label, type, name or a property value contains the search key. */
export function widgetMatches(widget: Widget, key: string): boolean {
  let haystack = haystacks.get(widget);
  if (haystack === undefined) {
    // One text per widget, made once: searching a large page must not rebuild it per key press.
    haystack = [widgetLabel(widget), widget.type, widget.name ?? '', ...widget.properties.map((property) => property.value)]
      .join('\n')
      .toLowerCase();
    haystacks.set(widget, haystack);
  }
  return haystack.includes(key);
}

export function outlineRows(widgets: readonly Widget[], closed: ReadonlySet<string>, search: string): OutlineRow[] {
  const key = searchKey(search);
  const rows: OutlineRow[] = [];
  if (!key) {
    const visit = (widget: Widget, depth: number, parent: Widget | undefined) => {
      const branch = widget.children.length > 0;
      const open = branch && !closed.has(widget.id);
      rows.push({ widget, depth, parent, branch, open });
      if (open) for (const child of widget.children) visit(child, depth + 1, widget);
    };
    for (const widget of widgets) visit(widget, 0, undefined);
    return rows;
  }
  // Gives the rows of a widget that is kept, or none; a match deeper down keeps its ancestors.
  const visit = (widget: Widget, depth: number, parent: Widget | undefined): OutlineRow[] => {
    const below = widget.children.flatMap((child) => visit(child, depth + 1, widget));
    if (!below.length && !widgetMatches(widget, key)) return [];
    return [{ widget, depth, parent, branch: widget.children.length > 0, open: true }, ...below];
  };
  for (const widget of widgets) rows.push(...visit(widget, 0, undefined));
  return rows;
}
