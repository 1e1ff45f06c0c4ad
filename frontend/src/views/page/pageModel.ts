// The page document of `qap page <name> --type <kind>` as the view reads it: pages, layouts,
// snippets and building blocks with their widget trees. Everything comes from outside, so each
// field is checked and a missing or odd one becomes an empty value instead of a failure later.
import { asRecord, list, text as plainText } from '../shared/values';

export interface Property {
  readonly name: string;
  readonly value: string;
}

/** What a widget opens: type "page", "snippet", "microflow" or "nanoflow" and a qualified name. */
export interface Target {
  readonly type: string;
  readonly name: string;
}

export interface Widget {
  /** Unique within the document; widgets of a shown layout get a prefix. */
  readonly id: string;
  readonly type: string;
  /** The dotted id of a pluggable widget. */
  readonly widgetId: string | null;
  readonly name?: string;
  readonly properties: readonly Property[];
  readonly opens: readonly Target[];
  readonly entities: readonly string[];
  /** korvane could not read this widget completely. */
  readonly partial: boolean;
  readonly children: readonly Widget[];
  readonly source: string;
  /** The qualified name of the layout it comes from; absent for the document's own widgets. */
  readonly around?: string;
}

export type PageKind = 'page' | 'layout' | 'snippet' | 'buildingblock';

export interface Parameter {
  readonly name: string;
  readonly type: string;
}

export interface PageDocument {
  readonly qualifiedName: string;
  readonly name: string;
  readonly module: string;
  readonly folder: string;
  readonly kind: string;
  readonly excluded: boolean;
  readonly documentation: string;
  /** The layout it uses, or null. */
  readonly layout: string | null;
  readonly title: string;
  readonly parameters: readonly Parameter[];
  readonly properties: readonly Property[];
  readonly roles: readonly string[];
  readonly widgets: readonly Widget[];
  readonly source: string;
}

/** How the view names a document: what `open` and `goTo` carry. */
export interface PageRef {
  readonly name: string;
  readonly kind: string;
}

const KIND_LABELS: Readonly<Record<string, string>> = {
  page: 'Page',
  layout: 'Layout',
  snippet: 'Snippet',
  buildingblock: 'Building block',
};

/** "Page", "Layout", "Snippet", "Building block"; another kind as it is. */
export function kindLabel(kind: string): string {
  return Object.hasOwn(KIND_LABELS, kind) ? KIND_LABELS[kind] : kind;
}

export function refOf(page: PageDocument): PageRef {
  return { name: page.qualifiedName, kind: page.kind };
}

/** Same document: the same kind and the same qualified name, whatever its case. */
export function sameRef(a: PageRef, b: PageRef): boolean {
  return a.kind === b.kind && a.name.toLowerCase() === b.name.toLowerCase();
}

/** A reference from a message (`goTo`), or none; the kind defaults to "page". */
export function asPageRef(value: unknown): PageRef | undefined {
  const record = asRecord(value);
  const name = text(record.name);
  if (!name) return undefined;
  return { name, kind: text(record.kind) || 'page' };
}

/** The document of a `page` message, or none when it holds no document at all. */
export function readPage(value: unknown): PageDocument | undefined {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return undefined;
  const page = value as Record<string, unknown>;
  const name = text(page.name);
  const qualifiedName = text(page.qualifiedName) || name;
  if (!qualifiedName) return undefined;
  const layout = text(page.layout);
  return {
    qualifiedName,
    name: name || qualifiedName,
    module: text(page.module),
    folder: text(page.folder),
    kind: text(page.kind) || 'page',
    excluded: page.excluded === true,
    documentation: text(page.documentation),
    layout: layout || null,
    title: text(page.title),
    parameters: list(page.parameters).map((entry) => {
      const parameter = asRecord(entry);
      return { name: text(parameter.name), type: text(parameter.type) };
    }),
    properties: readProperties(page.properties),
    roles: list(page.roles).map(text).filter((role) => role !== ''),
    widgets: list(page.widgets).map((widget, index) => readWidget(widget, `${index}`)),
    source: text(page.source),
  };
}

/** The layouts of a `page` message, innermost first; entries that are no document are left out. */
export function readLayouts(value: unknown): PageDocument[] {
  return list(value).flatMap((layout) => readPage(layout) ?? []);
}

function readWidget(value: unknown, place: string): Widget {
  const widget = asRecord(value);
  const name = text(widget.name);
  const widgetId = text(widget.widgetId);
  return {
    // A widget without an id still needs one to be selected; its place in the tree is unique.
    id: text(widget.id) || `#${place}`,
    type: text(widget.type),
    widgetId: widgetId || null,
    ...(name ? { name } : {}),
    properties: readProperties(widget.properties),
    opens: list(widget.opens).flatMap((entry) => {
      const target = asRecord(entry);
      const targetName = text(target.name);
      return targetName ? [{ type: text(target.type), name: targetName }] : [];
    }),
    entities: list(widget.entities).map(text).filter((entity) => entity !== ''),
    partial: widget.partial === true,
    children: list(widget.children).map((child, index) => readWidget(child, `${place}.${index}`)),
    source: text(widget.source),
  };
}

function readProperties(value: unknown): Property[] {
  return list(value).flatMap((entry) => {
    const property = asRecord(entry);
    const name = text(property.name);
    return name ? [{ name, value: text(property.value) }] : [];
  });
}

/** Texts as they are; numbers and booleans as their text (settings are "text" but may come typed). */
function text(value: unknown): string {
  if (typeof value === 'number' || typeof value === 'boolean') return String(value);
  return plainText(value);
}
