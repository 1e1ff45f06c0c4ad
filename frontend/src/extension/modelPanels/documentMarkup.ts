// The document view's page: the bar with the header and Refresh, the document and the status line.
import { element } from '../panels/markup';
import { viewPage, type PageParameters } from '../panels/pageTemplate';
import { statusLine } from '../panels/sharedMarkup';
import { documentHeader, refreshButton } from './modelMarkup';

export function documentPage(parameters: PageParameters): string {
  return viewPage(
    'Document',
    element(
      'main',
      { class: 'structure' },
      element('div', { id: 'bar' }, documentHeader(), element('div', { id: 'toolbar' }, refreshButton())),
      element('div', { id: 'document' }),
      statusLine(),
    ),
    parameters,
  );
}
