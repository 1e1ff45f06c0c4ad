// The page inside its layouts: each layout of the chain, from the innermost, takes the content
// of the widgets so far into its placeholders of the same name. Content whose placeholder the
// layout lacks is not dropped: it goes into an extra placeholder of that name.
import type { PageDocument, Widget } from './pageModel';

const MAIN = 'Main';

/** The widgets in effect when the layouts are shown; `layouts` is the chain, innermost first. */
export function mergeLayouts(widgets: readonly Widget[], layouts: readonly PageDocument[]): readonly Widget[] {
  let current = widgets;
  layouts.forEach((layout, index) => {
    current = wrapInLayout(current, layout, `l${index}-`);
  });
  return current;
}

function wrapInLayout(inner: readonly Widget[], layout: PageDocument, prefix: string): Widget[] {
  const content = placeholderContent(inner);
  const used = new Set<string>();
  // A layout with a layout of its own keeps its top level for the next step: its top-level
  // placeholders belong to the outer layout and are filled there.
  const nested = layout.layout !== null;
  // Depth first: a placeholder is looked at before the widgets inside it.
  const fill = (widget: Widget, topLevel: boolean): Widget => {
    let filling: readonly Widget[] = [];
    if (widget.type === 'placeholder' && !(nested && topLevel)) {
      const name = placeholderName(widget);
      const found = content.get(name);
      if (found && !used.has(name)) {
        used.add(name);
        filling = found;
      }
    }
    const children = widget.children.map((child) => fill(child, false));
    return { ...widget, id: prefix + widget.id, around: layout.qualifiedName, children: [...children, ...filling] };
  };
  const merged = layout.widgets.map((widget) => fill(widget, true));
  const extras = [...content].filter(([name]) => !used.has(name)).map(([name, children]) => extraPlaceholder(prefix, name, children, layout));
  if (!extras.length) return merged;
  if (nested && merged.length) {
    const [first, ...rest] = merged;
    return [{ ...first, children: [...first.children, ...extras] }, ...rest];
  }
  return [...merged, ...extras];
}

/** A top-level placeholder gives its children to its name; any other top-level widget goes to "Main". */
function placeholderContent(widgets: readonly Widget[]): Map<string, Widget[]> {
  const content = new Map<string, Widget[]>();
  const add = (name: string, more: readonly Widget[]) => content.set(name, [...(content.get(name) ?? []), ...more]);
  for (const widget of widgets) {
    if (widget.type === 'placeholder') add(placeholderName(widget), widget.children);
    else add(MAIN, [widget]);
  }
  return content;
}

function placeholderName(widget: Widget): string {
  return widget.name || MAIN;
}

function extraPlaceholder(prefix: string, name: string, children: readonly Widget[], layout: PageDocument): Widget {
  return {
    id: prefix + name,
    type: 'placeholder',
    widgetId: null,
    name,
    properties: [],
    opens: [],
    entities: [],
    partial: false,
    children,
    source: `placeholder ${name}`,
    around: layout.qualifiedName,
  };
}
