// What a widget shows and binds, read from its settings: the text of its box (a caption with its
// parameters filled in, a snippet, an image), the binding under it (an attribute, a data source,
// an action) and whether it is always visible. The settings' expressions are treated as text.
import type { Widget } from './pageModel';

/** The value of the first of the names that the widget has with a non-blank value (names in any case). */
export function propertyValue(widget: Pick<Widget, 'properties'>, ...names: string[]): string | undefined {
  return findProperty(widget, names)?.value;
}

function findProperty(widget: Pick<Widget, 'properties'>, names: readonly string[]): { name: string; value: string } | undefined {
  for (const wanted of names) {
    const lower = wanted.toLowerCase();
    const found = widget.properties.find((property) => property.name.toLowerCase() === lower && property.value.trim() !== '');
    if (found) return { name: wanted, value: found.value };
  }
  return undefined;
}

// "$currentObject/Sales.Order_Customer/Name": a variable and a plain path after it.
const LEADING_VARIABLE = /^\$\w+[./]([\w./]+)$/;

/** The expression without a leading variable (when a plain path follows it): "$Order/Total" → "Total". */
export function withoutVariable(expression: string): string {
  const match = LEADING_VARIABLE.exec(expression.trim());
  return match ? match[1] : expression;
}

/** An entry's expression as a caption shows it: no format part, no leading variable. */
function shortExpression(expression: string): string {
  const format = expression.indexOf(' format (');
  return withoutVariable(format < 0 ? expression : expression.slice(0, format));
}

/** The entries of a parameter list "({1} = $x/Name, {2} = $y/Total)" by number. */
export function parameterEntries(parameters: string): Map<string, string> {
  let list = parameters.trim();
  if (list.startsWith('(') && list.endsWith(')')) list = list.slice(1, -1);
  const entries = new Map<string, string>();
  // An entry starts at "{n} =", so a ", " inside an expression does not end it.
  for (const entry of list.split(/,\s*(?=\{\d+\}\s*=)/)) {
    const match = /^\s*\{(\d+)\}\s*=\s*([\s\S]*?)\s*$/.exec(entry);
    if (match && !entries.has(match[1])) entries.set(match[1], shortExpression(match[2]));
  }
  return entries;
}

/** "Hello {1}" with "({1} = $currentObject/Name)" → "Hello {Name}"; numbers without an entry stay. */
export function fillParameters(text: string, parameters: string | undefined): string {
  if (!parameters) return text;
  const entries = parameterEntries(parameters);
  if (!entries.size) return text;
  return text.replace(/\{(\d+)\}/g, (whole, number: string) => {
    const expression = entries.get(number);
    return expression === undefined ? whole : `{${expression}}`;
  });
}

function filled(widget: Widget, names: readonly string[]): string | undefined {
  const found = findProperty(widget, names);
  if (!found) return undefined;
  return fillParameters(found.value, propertyValue(widget, `${found.name}Params`));
}

/** The bold line of a widget's box and the tree's dim text. */
export function widgetText(widget: Widget): string | undefined {
  return (
    filled(widget, ['caption', 'label', 'content']) ??
    (widget.type === 'snippetcall' ? propertyValue(widget, 'snippet') : undefined) ??
    filled(widget, ['image', 'imageUrl'])
  );
}

/** The dim line under the text: what the widget is bound to, where its data comes from, what it does. */
export function widgetBinding(widget: Widget): string | undefined {
  const attribute = propertyValue(widget, 'attribute', 'association', 'stringAttribute');
  if (attribute !== undefined) return withoutVariable(attribute);
  const dataSource = propertyValue(widget, 'dataSource');
  if (dataSource !== undefined) return shortDataSource(dataSource);
  const action = propertyValue(widget, 'action', 'onClick');
  if (action !== undefined) return action.replace(/ with \(.*\)\s*$/s, '');
  return propertyValue(widget, 'menu', 'profile');
}

/** "database from Sales.Order where [..] sort by Date" → "Sales.Order". */
function shortDataSource(dataSource: string): string {
  let source = dataSource.startsWith('database from ') ? dataSource.slice('database from '.length) : dataSource;
  for (const tail of [' where ', ' sort by ']) {
    const at = source.indexOf(tail);
    if (at >= 0) source = source.slice(0, at);
  }
  return source;
}

export interface VisibilityTag {
  readonly tag: 'hidden' | 'conditional';
  /** "Visible: <value>". */
  readonly title: string;
}

/** The tag of a widget that is not always visible, or none. */
export function visibility(widget: Widget): VisibilityTag | undefined {
  const value = propertyValue(widget, 'visible');
  if (value === undefined || value.trim().toLowerCase() === 'true') return undefined;
  return { tag: value.trim().toLowerCase() === 'false' ? 'hidden' : 'conditional', title: `Visible: ${value}` };
}
