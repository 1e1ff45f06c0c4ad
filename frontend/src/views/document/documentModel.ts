// The document of `qap doc <name> --type <type>` as the view reads it: a constant, scheduled
// event, task queue, action, JSON structure, mapping or published REST service. Every field is
// checked: what is missing or of another type reads as empty.
import { asRecord, list, text } from '../shared/values';

export interface Property {
  readonly name: string;
  readonly value: string;
}

export interface Parameter {
  readonly name: string;
  readonly type: string;
  readonly documentation: string;
}

/** An element of a mapping or JSON structure. */
export interface MappingElement {
  readonly text: string;
  /** The entity it maps to, as a qualified name. */
  readonly entity?: string;
  readonly children: readonly MappingElement[];
}

export interface Operation {
  readonly method: string;
  readonly url: string;
  readonly microflow?: string;
  readonly importMapping?: string;
  readonly exportMapping?: string;
  readonly commit?: string;
  readonly notes: readonly string[];
}

export interface Resource {
  readonly name: string;
  readonly operations: readonly Operation[];
}

/** A document the shown one refers to. */
export interface Link {
  readonly name: string;
  readonly type: string;
}

export interface CodeBlock {
  readonly title: string;
  readonly text: string;
}

export interface ModelDocument {
  readonly qualifiedName: string;
  readonly name: string;
  readonly module: string;
  readonly folder: string;
  readonly type: string;
  readonly documentation: string;
  readonly properties: readonly Property[];
  readonly parameters: readonly Parameter[];
  readonly mapping: readonly MappingElement[];
  readonly resources: readonly Resource[];
  readonly roles: readonly string[];
  readonly links: readonly Link[];
  readonly code: readonly CodeBlock[];
  readonly source: string;
}

/** How the view names a document: what `open` and `goTo` carry. */
export interface DocumentRef {
  readonly name: string;
  readonly type: string;
}

export function refOf(document: ModelDocument): DocumentRef {
  return { name: document.qualifiedName, type: document.type };
}

export function sameRef(a: DocumentRef, b: DocumentRef): boolean {
  return a.type === b.type && a.name.toLowerCase() === b.name.toLowerCase();
}

export function asDocumentRef(value: unknown): DocumentRef | undefined {
  const record = asRecord(value);
  const name = text(record.name);
  const type = text(record.type);
  return name && type ? { name, type } : undefined;
}

/** The document of a `document` message, or none when it holds none. */
export function readDocument(value: unknown): ModelDocument | undefined {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return undefined;
  const document = value as Record<string, unknown>;
  const name = text(document.name);
  const qualifiedName = text(document.qualifiedName) || name;
  if (!qualifiedName) return undefined;
  return {
    qualifiedName,
    name: name || qualifiedName,
    module: text(document.module),
    folder: text(document.folder),
    type: text(document.type),
    documentation: text(document.documentation),
    properties: list(document.properties).flatMap((entry) => {
      const property = asRecord(entry);
      const propertyName = text(property.name);
      return propertyName ? [{ name: propertyName, value: valueText(property.value) }] : [];
    }),
    parameters: list(document.parameters).map((entry) => {
      const parameter = asRecord(entry);
      return { name: text(parameter.name), type: text(parameter.type), documentation: text(parameter.documentation) };
    }),
    mapping: list(document.mapping).map(readElement),
    resources: list(document.resources).map((entry) => {
      const resource = asRecord(entry);
      return { name: text(resource.name), operations: list(resource.operations).map(readOperation) };
    }),
    roles: list(document.roles).map(text).filter((role) => role !== ''),
    links: list(document.links).flatMap((entry) => {
      const link = asRecord(entry);
      const linkName = text(link.name);
      return linkName ? [{ name: linkName, type: text(link.type) }] : [];
    }),
    code: list(document.code).map((entry) => {
      const block = asRecord(entry);
      return { title: text(block.title), text: text(block.text) };
    }),
    source: text(document.source),
  };
}

function readElement(value: unknown): MappingElement {
  const element = asRecord(value);
  const entity = text(element.entity);
  return { text: text(element.text), ...(entity ? { entity } : {}), children: list(element.children).map(readElement) };
}

function readOperation(value: unknown): Operation {
  const operation = asRecord(value);
  const optional = (name: 'microflow' | 'importMapping' | 'exportMapping' | 'commit') => {
    const field = text(operation[name]);
    return field ? { [name]: field } : {};
  };
  return {
    method: text(operation.method),
    url: text(operation.url),
    ...optional('microflow'),
    ...optional('importMapping'),
    ...optional('exportMapping'),
    ...optional('commit'),
    notes: list(operation.notes).map(text).filter((note) => note !== ''),
  };
}

/** A property's value as text; numbers and booleans as they read. */
function valueText(value: unknown): string {
  return typeof value === 'number' || typeof value === 'boolean' ? String(value) : text(value);
}
