// The feedback view's page: the bar with search, the two filters, "Closed too" and Refresh; the
// list and the status line; the details pane.
import { element, lines } from '../panels/markup';
import { viewPage, type PageParameters } from '../panels/pageTemplate';
import { detailsPane, statusLine } from '../panels/sharedMarkup';
import { portalRefresh, portalSearch, portalTitle, spacer } from './portalMarkup';

export function feedbackPage(parameters: PageParameters): string {
  const bar = element(
    'div',
    { class: 'portal-bar' },
    portalTitle('Feedback'),
    portalSearch(),
    element('select', { id: 'status-filter', 'aria-label': 'Status' }, element('option', { value: '' }, 'Any status')),
    element('select', { id: 'priority-filter', 'aria-label': 'Priority' }, element('option', { value: '' }, 'Any priority')),
    element('label', { title: 'Also the items that are closed' }, element('input', { type: 'checkbox', id: 'closed' }), ' Closed too'),
    element('span', { id: 'count', class: 'dim' }),
    spacer(),
    portalRefresh(),
  );
  const main = element(
    'main',
    { class: 'portal' },
    bar,
    element('div', { id: 'list', class: 'portal-scroll' }),
    statusLine(),
  );
  return viewPage('Feedback', lines(main, detailsPane(true)), parameters);
}
