// The elements of a mapping or JSON structure as nested lists; an element that maps to an entity
// links to it in the domain model.
import { element } from '../shared/dom';
import type { MappingElement } from './documentModel';
import { section } from './generalSections';
import { entityButton, type FollowLink } from './linkButton';

export function mappingSection(elements: readonly MappingElement[], follow: FollowLink): HTMLElement[] {
  return elements.length ? section('Mapping', [mappingList(elements, follow)]) : [];
}

function mappingList(elements: readonly MappingElement[], follow: FollowLink): HTMLElement {
  const list = element('ul', 'mapping');
  for (const item of elements) {
    const entry = element('li');
    entry.append(item.entity ? entityButton(item.text, item.entity, follow) : element('span', '', item.text));
    if (item.children.length) entry.append(mappingList(item.children, follow));
    list.append(entry);
  }
  return list;
}
