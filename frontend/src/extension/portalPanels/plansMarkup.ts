// The plans view's page: the bar with Archive and Refresh, the list of plans beside the plan, and
// the status line.
import { element } from '../panels/markup';
import { viewPage, type PageParameters } from '../panels/pageTemplate';
import { namedHeader, statusLine } from '../panels/sharedMarkup';

export function plansPage(parameters: PageParameters): string {
  const bar = element(
    'div',
    { id: 'bar' },
    namedHeader('Plans'),
    element(
      'div',
      { id: 'toolbar' },
      element('button', { id: 'archive', title: 'Move the plan to .qap/plans/archive', hidden: true }, 'Archive'),
      element('button', { id: 'refresh', title: 'Check again' }, 'Refresh'),
    ),
  );
  return viewPage(
    'Plans',
    element(
      'main',
      { class: 'structure plans' },
      bar,
      element('div', { id: 'split' }, element('nav', { id: 'plans', 'aria-label': 'Plans' }), element('div', { id: 'document' })),
      statusLine(),
    ),
    parameters,
  );
}
