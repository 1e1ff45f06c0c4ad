// How a widget's children stand in its box: the columns of a layout-grid row side by side in
// lines of 12 units, the children of a horizontal container in one wrapping row, the columns of a
// data grid and the left, center and right regions of a layout side by side, everything else
// one below the other.
import { propertyValue } from './widgetTexts';
import type { Widget } from './pageModel';

export interface Row {
  readonly widgets: readonly Widget[];
  /** How much each widget grows, in the row's proportions. */
  readonly weights: readonly number[];
  /** The widgets keep their natural widths and wrap onto more lines. */
  readonly wrap: boolean;
}

const GRID_UNITS = 12;
const SIDE_REGIONS = new Set(['left', 'center', 'right']);

/** The rows of a widget's children; `parent` is none for the document's top level. */
export function arrangeChildren(parent: Widget | undefined, children: readonly Widget[] = parent?.children ?? []): Row[] {
  if (parent?.type === 'row') return gridLines(children);
  if (parent && isHorizontal(parent)) return children.length ? [{ widgets: children, weights: children.map(() => 1), wrap: true }] : [];
  const rows: Row[] = [];
  const isGridColumn = (child: Widget) => parent !== undefined && parent.type.endsWith('datagrid') && child.type === 'column';
  for (let i = 0; i < children.length; ) {
    const child = children[i];
    const together = isGridColumn(child) ? isGridColumn : isSideRegion(child) ? isSideRegion : undefined;
    let end = i + 1;
    if (together) while (end < children.length && together(children[end])) end++;
    const widgets = children.slice(i, end);
    rows.push({ widgets, weights: widgets.map((widget) => (isSideRegion(widget) ? regionWeight(widget) : 1)), wrap: false });
    i = end;
  }
  return rows;
}

/** A footer, a control bar, or a container whose design makes it a horizontal flex container. */
function isHorizontal(widget: Widget): boolean {
  if (widget.type === 'footer' || widget.type === 'controlbar') return true;
  return (propertyValue(widget, 'designProperties') ?? '').includes("'Flex container': 'Horizontal");
}

function isSideRegion(widget: Widget): boolean {
  return (widget.type === 'region' || widget.type === 'scrollregion') && SIDE_REGIONS.has((widget.name ?? '').toLowerCase());
}

function regionWeight(widget: Widget): number {
  return (widget.name ?? '').toLowerCase() === 'center' ? 3 : 1;
}

/** The desktop width as a number of grid units, or none for AutoFill, AutoFit and the rest. */
function numericWidth(column: Widget): number | undefined {
  const value = propertyValue(column, 'desktopWidth')?.trim();
  if (value === undefined || !/^\d+(\.\d+)?$/.test(value)) return undefined;
  return Number(value);
}

/** Columns packed into lines of 12 units, each line weighted by its columns' widths. */
function gridLines(columns: readonly Widget[]): Row[] {
  const lines: Widget[][] = [];
  let line: Widget[] = [];
  let used = 0;
  for (const column of columns) {
    const units = numericWidth(column) ?? 1;
    if (line.length && used + units > GRID_UNITS) {
      lines.push(line);
      line = [];
      used = 0;
    }
    line.push(column);
    used += units;
  }
  if (line.length) lines.push(line);
  return lines.map((widgets) => ({ widgets, weights: lineWeights(widgets), wrap: false }));
}

/** A numeric width as it is, AutoFit 0, and AutoFill an equal share of what the numbers leave (at least 1). */
function lineWeights(columns: readonly Widget[]): number[] {
  const widths = columns.map(numericWidth);
  const isAutoFit = (column: Widget) => propertyValue(column, 'desktopWidth')?.trim().toLowerCase() === 'autofit';
  const fills = columns.filter((column, index) => widths[index] === undefined && !isAutoFit(column)).length;
  const left = GRID_UNITS - widths.reduce<number>((sum, width) => sum + (width ?? 0), 0);
  const share = fills ? Math.max(1, left / fills) : 0;
  return columns.map((column, index) => widths[index] ?? (isAutoFit(column) ? 0 : share));
}
