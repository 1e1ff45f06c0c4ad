// Markup that the board and feedback pages share: the bar's title block and Refresh button.
import { element, type Markup } from '../panels/markup';

export function portalTitle(name: string): Markup {
  return element('div', { class: 'portal-title' }, element('strong', { id: 'name' }, name), element('span', { id: 'place', class: 'dim' }));
}

export function portalRefresh(): Markup {
  return element('button', { id: 'refresh', title: 'Read the Mendix Portal again' }, 'Refresh');
}

export const spacer = (): Markup => element('span', { class: 'spacer' });

export const portalSearch = (): Markup => element('input', { id: 'search', type: 'search', placeholder: 'Search', 'aria-label': 'Search' });
