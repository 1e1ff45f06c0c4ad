// The page structure view's page: the widget tree at the side; the bar, the structure, its legend
// and the status line; the details pane.
import { element, lines, type Markup } from '../panels/markup';
import { viewPage, type PageParameters } from '../panels/pageTemplate';
import { detailsPane, statusLine } from '../panels/sharedMarkup';
import { documentHeader, refreshButton, swatch } from './modelMarkup';

const LEGEND: readonly (readonly [string, string])[] = [
  ['layout', 'Layout'],
  ['data', 'Data'],
  ['input', 'Input'],
  ['action', 'Button or menu'],
  ['content', 'Text or image'],
  ['snippet', 'Snippet'],
  ['other', 'Other'],
];

function side(): Markup {
  return element(
    'aside',
    { id: 'side', class: 'panel outline' },
    element('input', { id: 'search', type: 'search', placeholder: 'Search widgets', 'aria-label': 'Search widgets' }),
    element('div', { id: 'tree', role: 'tree', 'aria-label': 'Widgets' }),
  );
}

function toolbar(): Markup {
  return element(
    'div',
    { id: 'toolbar' },
    element(
      'button',
      { id: 'toggle-layout', class: 'toggle', 'aria-pressed': 'false', title: 'Show or hide the layout around the page (L)', hidden: true },
      'Layout',
    ),
    element(
      'button',
      { id: 'toggle-tree', class: 'toggle', 'aria-pressed': 'true', 'aria-controls': 'side', title: 'Show or hide the widget tree (T)' },
      'Tree',
    ),
    element('button', { id: 'choose', title: 'Open another page, layout, snippet or building block' }, 'Open…'),
    refreshButton(),
  );
}

function main(): Markup {
  return element(
    'main',
    { class: 'structure' },
    element('div', { id: 'bar' }, documentHeader(), toolbar()),
    element('div', { id: 'structure' }),
    element('div', { id: 'structure-legend', class: 'dim' }, ...LEGEND.map(([kind, text]) => swatch(kind, text))),
    statusLine(),
  );
}

export function pageStructurePage(parameters: PageParameters): string {
  return viewPage('Structure', lines(side(), main(), detailsPane(false)), parameters);
}
