// The links of the document view: a button named after the document it opens.
import { element } from '../shared/dom';
import type { Link } from './documentModel';
import { linkAction } from './links';
import { typeLabel } from '../../common/documentTypes';

export type FollowLink = (link: Link) => void;

/** A link button, or the plain name where nothing can open it. */
export function linkButton(link: Link, follow: FollowLink): HTMLElement {
  if (linkAction(link) === 'none') return element('span', 'value', link.name);
  const button = element('button', 'link', link.name);
  button.type = 'button';
  button.title = `Open ${typeLabel(link.type).toLowerCase()} ${link.name}`;
  button.addEventListener('click', () => follow(link));
  return button;
}

/** The text of a mapping element that maps to an entity, as a link to that entity. */
export function entityButton(text: string, entity: string, follow: FollowLink): HTMLElement {
  const button = element('button', 'link', text || entity);
  button.type = 'button';
  button.title = `Show ${entity} in the domain model`;
  button.addEventListener('click', () => follow({ name: entity, type: 'entity' }));
  return button;
}
