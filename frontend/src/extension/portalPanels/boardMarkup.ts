// The board view's page: the bar with the tabs, search, "+ Story" and Refresh; the levels, the
// columns, the epics, the status line; the details pane.
import { element, lines } from '../panels/markup';
import { viewPage, type PageParameters } from '../panels/pageTemplate';
import { detailsPane, statusLine } from '../panels/sharedMarkup';
import { portalRefresh, portalSearch, portalTitle, spacer } from './portalMarkup';

export function boardPage(parameters: PageParameters): string {
  const bar = element(
    'div',
    { class: 'portal-bar' },
    portalTitle('Board'),
    element(
      'div',
      { id: 'modes', role: 'group', 'aria-label': 'What to show' },
      element('button', { id: 'show-board', 'aria-pressed': 'true', title: 'The stories by status' }, 'Board'),
      element('button', { id: 'show-epics', 'aria-pressed': 'false', title: 'The epics of the app' }, 'Epics'),
    ),
    portalSearch(),
    spacer(),
    element('button', { id: 'new', title: 'Create a story in the Mendix Portal' }, '+ Story'),
    portalRefresh(),
  );
  const main = element(
    'main',
    { class: 'portal' },
    bar,
    element('div', { id: 'levels', role: 'group', 'aria-label': 'Sprint' }),
    element('div', { id: 'board', class: 'columns' }),
    element('div', { id: 'epics', class: 'portal-scroll', hidden: true }),
    statusLine(),
  );
  return viewPage('Board', lines(main, detailsPane(true)), parameters);
}
