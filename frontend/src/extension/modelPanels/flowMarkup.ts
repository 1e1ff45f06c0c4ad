// The flow view's page: the diagram, the bar with the header and toolbar, the legend, the status
// line and the details pane.
import { element, lines, type Markup } from '../panels/markup';
import { viewPage, type PageParameters } from '../panels/pageTemplate';
import { detailsPane, diagramMarkers, statusLine } from '../panels/sharedMarkup';
import { documentHeader, fitButton, refreshButton, swatch, zoomButtons } from './modelMarkup';

function toolbar(): Markup {
  return element(
    'div',
    { id: 'toolbar' },
    element('button', { id: 'fold', title: 'Hide the technical steps again', hidden: true }, 'Fold technical steps'),
    element(
      'div',
      { id: 'modes', role: 'group', 'aria-label': 'View' },
      element('button', { id: 'logic', title: 'What does this flow do? (D)' }, 'Logic'),
      element('button', { id: 'details-mode', title: 'With which values and variables? (D)' }, 'Details'),
    ),
    element(
      'div',
      { id: 'layouts', class: 'modes', role: 'group', 'aria-label': 'Layout' },
      element('button', { id: 'auto-layout', title: 'Lay the flow out to read it from left to right (L)' }, 'Auto'),
      element('button', { id: 'studio-layout' }, 'Studio Pro'),
    ),
    element('button', { id: 'choose', title: 'Open another microflow or nanoflow' }, 'Open…'),
    ...zoomButtons(),
    fitButton('Fit the whole flow in view'),
    refreshButton(),
  );
}

const LEGEND: readonly (readonly [string, string])[] = [
  ['data', 'Data'],
  ['call', 'Call'],
  ['page', 'User interface'],
  ['variable', 'Variable'],
  ['decision', 'Decision'],
  ['error', 'After an error'],
];

function main(): Markup {
  return element(
    'main',
    {},
    element('svg', { id: 'diagram', role: 'img', 'aria-label': 'Flow diagram' }, diagramMarkers()),
    element('div', { id: 'bar' }, documentHeader(), toolbar()),
    element('div', { id: 'flow-legend' }, ...LEGEND.map(([kind, text]) => swatch(kind, text))),
    statusLine(),
  );
}

export function flowPage(parameters: PageParameters): string {
  return viewPage('Flow', lines(main(), detailsPane(false)), parameters);
}
