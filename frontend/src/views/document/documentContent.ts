// The document as one block: its sections in order, the empty text when none has anything, and
// the MDL last.
import { element } from '../shared/dom';
import type { ModelDocument } from './documentModel';
import { codeSections, sourceDisclosure } from './codeSection';
import { accessSection, documentationSection, parametersSection, propertiesSection, usesSection } from './generalSections';
import type { FollowLink } from './linkButton';
import { mappingSection } from './mappingSection';
import { resourcesSection } from './restSection';

export const NO_PROPERTIES = 'This document has no properties.';

export function documentContent(document: ModelDocument, follow: FollowLink): HTMLElement {
  const content = element('div', 'content');
  const parts = [
    ...documentationSection(document),
    ...propertiesSection(document, follow),
    ...parametersSection(document),
    ...mappingSection(document.mapping, follow),
    ...resourcesSection(document.resources, follow),
    ...accessSection(document),
    ...usesSection(document, follow),
    ...codeSections(document.code),
  ];
  content.append(...(parts.length ? parts : [element('p', 'dim', NO_PROPERTIES)]));
  content.append(sourceDisclosure(document.source));
  return content;
}
