// The bar's header: the document's name, where it lives, a page's overlay badges, and the
// context-menu data of the header and the middle (the page, for "Add Annotation…" and the copies).
import type { ModelRef } from '../../common/references';
import type { Note } from '../overlay/notes';
import { menuContextText } from '../overlay/menuContext';
import { find } from '../shared/dom';
import { kindLabel, type PageDocument } from './pageModel';

/** The overlay reference of the document: only pages have one. */
export function pageReference(page: PageDocument): ModelRef | undefined {
  return page.kind === 'page' ? { kind: 'page', name: page.qualifiedName } : undefined;
}

/** "Sales · Orders · page · excluded", without the empty parts. */
export function placeLine(page: PageDocument): string {
  return [page.module, page.folder, kindLabel(page.kind).toLowerCase(), page.excluded ? 'excluded' : ''].filter((part) => part).join(' · ');
}

export function drawHeader(page: PageDocument, badges: HTMLElement | undefined): void {
  const name = find('#name');
  if (name) name.textContent = page.name;
  const place = find('#place');
  if (place) place.textContent = placeLine(page);
  const names = find('#names');
  if (!names) return;
  for (const old of names.querySelectorAll('.overlay-badges')) old.remove();
  if (badges) names.append(badges);
}

/** The `page` section on `#names` and `#structure`; widgets that open something add their own. */
export function setPageMenus(page: PageDocument, notes: readonly Note[]): void {
  const ref = pageReference(page);
  const context = menuContextText({ section: 'page', ref, name: page.qualifiedName, notes });
  for (const selector of ['#names', '#structure']) find(selector)?.setAttribute('data-vscode-context', context);
}
