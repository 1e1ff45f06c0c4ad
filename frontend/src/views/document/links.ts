// The document's links: which of them a property's value or an operation already shows (so that
// "Uses" does not repeat them), and where each kind of link leads.
import type { Link, ModelDocument } from './documentModel';

/** The document kinds that this view shows; a link to one opens here. */
export const DOCUMENT_KINDS: ReadonlySet<string> = new Set([
  'constant',
  'scheduledevent',
  'queue',
  'javaaction',
  'javascriptaction',
  'jsonstructure',
  'importmapping',
  'exportmapping',
  'publishedrestservice',
]);

/**
 * Flows open in the flow view, entities and enumerations in the domain model (which shows
 * both), documents in this view; anything else has no view to open in from here.
 */
export type LinkAction = 'flow' | 'entity' | 'open' | 'none';

export function linkAction(link: Link): LinkAction {
  if (link.type === 'microflow' || link.type === 'nanoflow') return 'flow';
  if (link.type === 'entity' || link.type === 'enumeration') return 'entity';
  return DOCUMENT_KINDS.has(link.type) ? 'open' : 'none';
}

/** The link a property's value names: a link that is not an entity, with exactly that name. */
export function propertyLink(document: ModelDocument, value: string): Link | undefined {
  return document.links.find((link) => link.type !== 'entity' && link.name === value);
}

/** "Uses": the links no property value and no operation names, each once. */
export function usedLinks(document: ModelDocument): Link[] {
  const named = new Set(document.properties.map((property) => property.value));
  for (const resource of document.resources) {
    for (const operation of resource.operations) {
      for (const name of [operation.microflow, operation.importMapping, operation.exportMapping]) if (name) named.add(name);
    }
  }
  const seen = new Set<string>();
  return document.links.filter((link) => {
    const key = `${link.type}\n${link.name}`;
    if (named.has(link.name) || seen.has(key)) return false;
    seen.add(key);
    return true;
  });
}
