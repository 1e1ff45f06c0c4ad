// The sections every kind of document may have: its documentation, properties, parameters,
// access and the other documents it uses.
import { element, nameElement } from '../shared/dom';
import type { ModelDocument } from './documentModel';
import { linkButton, type FollowLink } from './linkButton';
import { propertyLink, usedLinks } from './links';
import { typeLabel } from '../../common/documentTypes';

/** A heading over its rows; nothing without rows. */
export function section(heading: string, rows: readonly HTMLElement[]): HTMLElement[] {
  return rows.length ? [element('h3', '', heading), ...rows] : [];
}

/** A row of a dim name and a value (a text or an element). */
export function nameValueRow(name: string, value: string | HTMLElement): HTMLElement {
  const row = element('div', 'property');
  row.append(nameElement('span', 'dim', name), typeof value === 'string' ? element('span', 'value', value) : value);
  return row;
}

export function documentationSection(document: ModelDocument): HTMLElement[] {
  return document.documentation ? [element('p', 'doc', document.documentation)] : [];
}

export function propertiesSection(document: ModelDocument, follow: FollowLink): HTMLElement[] {
  return section(
    'Properties',
    document.properties.map((property) => {
      const link = propertyLink(document, property.value);
      return nameValueRow(property.name, link ? linkButton(link, follow) : property.value);
    }),
  );
}

export function parametersSection(document: ModelDocument): HTMLElement[] {
  return section(
    'Parameters',
    document.parameters.map((parameter) => {
      const row = element('div', 'parameter');
      row.append(element('div', 'parameter-name', parameter.name), element('div', '', parameter.type));
      if (parameter.documentation) row.append(element('div', 'dim doc', parameter.documentation));
      return row;
    }),
  );
}

export function accessSection(document: ModelDocument): HTMLElement[] {
  return section(
    'Access',
    document.roles.map((role) => nameValueRow('Module role', role)),
  );
}

export function usesSection(document: ModelDocument, follow: FollowLink): HTMLElement[] {
  return section(
    'Uses',
    usedLinks(document).map((link) => nameValueRow(typeLabel(link.type), linkButton(link, follow))),
  );
}
