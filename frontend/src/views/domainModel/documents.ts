// The two documents the view draws from: the domain model (`qap dm -f json`) and the usage of
// entities by flows (`qap usage`). Read defensively: a record without what it needs to be drawn is
// left out, and a missing text or list reads as empty, so a surprising answer never breaks the view.
import { inSlices } from '../shared/slices';
import { asRecord, list, text } from '../shared/values';

export type Origin = 'own' | 'marketplace' | 'system';
export type EntityKind = 'persistent' | 'non-persistent' | 'view' | 'external';
export type FlowKind = 'microflow' | 'nanoflow';

export interface ModuleInfo {
  readonly name: string;
  readonly origin: Origin;
}

export interface Attribute {
  readonly name: string;
  readonly type: string;
  readonly enumeration?: string;
  readonly required: boolean;
  readonly unique: boolean;
  readonly calculated: boolean;
  readonly default?: string;
  readonly documentation?: string;
}

export interface EventHandler {
  readonly moment: string;
  readonly event: string;
  readonly microflow: string;
  readonly raiseError: boolean;
}

export interface Entity {
  readonly qualifiedName: string;
  readonly module: string;
  readonly name: string;
  readonly kind: EntityKind;
  readonly documentation: string;
  readonly extends?: string;
  readonly attributes: readonly Attribute[];
  readonly eventHandlers: readonly EventHandler[];
  readonly source?: string;
}

export interface EnumerationValue {
  readonly name: string;
  readonly caption: string;
}

export interface Enumeration {
  readonly qualifiedName: string;
  readonly module: string;
  readonly name: string;
  readonly documentation: string;
  readonly values: readonly EnumerationValue[];
  readonly source?: string;
}

export interface Association {
  readonly qualifiedName: string;
  /** The part of the qualified name before its first dot. */
  readonly module: string;
  readonly name: string;
  readonly from: string;
  readonly to: string;
  readonly type: 'Reference' | 'ReferenceSet';
  readonly owner: string;
}

export interface DomainModel {
  readonly modules: readonly ModuleInfo[];
  readonly entities: readonly Entity[];
  readonly enumerations: readonly Enumeration[];
  readonly associations: readonly Association[];
}

export interface EntityUse {
  /** The entity's qualified name. */
  readonly name: string;
  readonly uses: readonly string[];
}

export interface UsageFlow {
  readonly qualifiedName: string;
  readonly module: string;
  readonly name: string;
  readonly kind: FlowKind;
  readonly entities: readonly EntityUse[];
}

export interface Usage {
  readonly flows: readonly UsageFlow[];
  /** Flows that could not be read. */
  readonly failed: readonly string[];
}

const ORIGINS: readonly Origin[] = ['own', 'marketplace', 'system'];
const ENTITY_KINDS: readonly EntityKind[] = ['persistent', 'non-persistent', 'view', 'external'];

export function readDomainModel(value: unknown): DomainModel {
  const record = asRecord(value);
  return {
    modules: list(record.modules).flatMap(readModule),
    entities: list(record.entities).flatMap(readEntity),
    enumerations: list(record.enumerations).flatMap(readEnumeration),
    associations: list(record.associations).flatMap(readAssociation),
  };
}

/** As `readDomainModel`, a slice at a time: thousands of entities would make one long task. */
export async function readDomainModelInSlices(value: unknown): Promise<DomainModel> {
  const record = asRecord(value);
  return {
    modules: await readAll(record.modules, readModule),
    entities: await readAll(record.entities, readEntity),
    enumerations: await readAll(record.enumerations, readEnumeration),
    associations: await readAll(record.associations, readAssociation),
  };
}

/** As `readUsage`, a slice at a time. */
export async function readUsageInSlices(value: unknown): Promise<Usage> {
  const record = asRecord(value);
  return { flows: await readAll(record.flows, readFlow), failed: list(record.failed).filter((name): name is string => typeof name === 'string') };
}

async function readAll<T>(items: unknown, read: (item: unknown) => T[]): Promise<T[]> {
  const all: T[] = [];
  await inSlices(list(items), (item) => all.push(...read(item)));
  return all;
}

export function readUsage(value: unknown): Usage {
  const record = asRecord(value);
  return {
    flows: list(record.flows).flatMap(readFlow),
    failed: list(record.failed).filter((name): name is string => typeof name === 'string'),
  };
}

/** The part before the first dot ("Sales" of "Sales.Order"), or the whole name. */
export function moduleOf(qualifiedName: string): string {
  const dot = qualifiedName.indexOf('.');
  return dot < 0 ? qualifiedName : qualifiedName.slice(0, dot);
}

/** The part after the first dot ("Order" of "Sales.Order"), or the whole name. */
export function shortName(qualifiedName: string): string {
  const dot = qualifiedName.indexOf('.');
  return dot < 0 ? qualifiedName : qualifiedName.slice(dot + 1);
}

function readModule(value: unknown): ModuleInfo[] {
  const record = asRecord(value);
  const name = text(record.name);
  if (!name) return [];
  const origin = ORIGINS.includes(record.origin as Origin) ? (record.origin as Origin) : 'own';
  return [{ name, origin }];
}

function readEntity(value: unknown): Entity[] {
  const record = asRecord(value);
  const qualifiedName = text(record.qualifiedName);
  if (!qualifiedName) return [];
  const kind = ENTITY_KINDS.includes(record.kind as EntityKind) ? (record.kind as EntityKind) : 'persistent';
  return [
    {
      qualifiedName,
      module: text(record.module) || moduleOf(qualifiedName),
      name: text(record.name) || shortName(qualifiedName),
      kind,
      documentation: text(record.documentation),
      ...optional('extends', record.extends),
      attributes: list(record.attributes).flatMap(readAttribute),
      eventHandlers: list(record.eventHandlers).flatMap(readHandler),
      ...optional('source', record.source),
    },
  ];
}

function readAttribute(value: unknown): Attribute[] {
  const record = asRecord(value);
  const name = text(record.name);
  if (!name) return [];
  return [
    {
      name,
      type: text(record.type),
      ...optional('enumeration', record.enumeration),
      required: record.required === true,
      unique: record.unique === true,
      calculated: record.calculated === true,
      ...(typeof record.default === 'string' ? { default: record.default } : {}),
      ...optional('documentation', record.documentation),
    },
  ];
}

function readHandler(value: unknown): EventHandler[] {
  const record = asRecord(value);
  const microflow = text(record.microflow);
  if (!microflow) return [];
  return [{ moment: text(record.moment), event: text(record.event), microflow, raiseError: record.raiseError === true }];
}

function readEnumeration(value: unknown): Enumeration[] {
  const record = asRecord(value);
  const qualifiedName = text(record.qualifiedName);
  if (!qualifiedName) return [];
  const values = list(record.values).flatMap((entry) => {
    const item = asRecord(entry);
    const name = text(item.name);
    return name ? [{ name, caption: typeof item.caption === 'string' ? item.caption : name }] : [];
  });
  return [
    {
      qualifiedName,
      module: text(record.module) || moduleOf(qualifiedName),
      name: text(record.name) || shortName(qualifiedName),
      documentation: text(record.documentation),
      values,
      ...optional('source', record.source),
    },
  ];
}

function readAssociation(value: unknown): Association[] {
  const record = asRecord(value);
  const qualifiedName = text(record.qualifiedName);
  const from = text(record.from);
  const to = text(record.to);
  if (!qualifiedName || !from || !to) return [];
  return [
    {
      qualifiedName,
      module: moduleOf(qualifiedName),
      name: text(record.name) || shortName(qualifiedName),
      from,
      to,
      type: record.type === 'ReferenceSet' ? 'ReferenceSet' : 'Reference',
      owner: text(record.owner),
    },
  ];
}

function readFlow(value: unknown): UsageFlow[] {
  const record = asRecord(value);
  const qualifiedName = text(record.qualifiedName);
  if (!qualifiedName) return [];
  const entities = list(record.entities).flatMap((entry) => {
    const use = asRecord(entry);
    const name = text(use.name);
    return name ? [{ name, uses: list(use.uses).filter((word): word is string => typeof word === 'string') }] : [];
  });
  return [
    {
      qualifiedName,
      module: text(record.module) || moduleOf(qualifiedName),
      name: text(record.name) || shortName(qualifiedName),
      kind: record.kind === 'nanoflow' ? 'nanoflow' : 'microflow',
      entities,
    },
  ];
}

function optional<K extends string>(key: K, value: unknown): { [P in K]?: string } {
  return (typeof value === 'string' && value !== '' ? { [key]: value } : {}) as { [P in K]?: string };
}
