// The domain model view's page: the side panel with search, switches, usage line, hubs and
// modules; the diagram with its focus line, toolbar, legend and status line; the details pane.
import { element, lines, type Markup } from '../panels/markup';
import { viewPage, type PageParameters } from '../panels/pageTemplate';
import { detailsPane, diagramMarkers, statusLine } from '../panels/sharedMarkup';
import { fitButton, refreshButton, zoomButtons } from './modelMarkup';

function switchLabel(id: string, text: string, title?: string): Markup {
  return element('label', { title }, element('input', { type: 'checkbox', id }), ` ${text}`);
}

function side(): Markup {
  return element(
    'aside',
    { id: 'side', class: 'panel' },
    element('input', { id: 'search', type: 'search', placeholder: 'Search', 'aria-label': 'Search entities, attributes and flows' }),
    element('div', { id: 'results' }),
    switchLabel('attributes', 'Attributes'),
    switchLabel('enumerations', 'Enumerations'),
    switchLabel(
      'eventHandlers',
      'Event handlers',
      'Microflows that run before or after an object is created, committed, deleted or rolled back',
    ),
    switchLabel('microflows', 'Microflows', 'Microflows in any module with a step that uses a visible entity'),
    switchLabel('nanoflows', 'Nanoflows', 'Nanoflows in any module with a step that uses a visible entity'),
    element('div', { id: 'usage', class: 'dim', role: 'status', hidden: true }),
    element('section', { id: 'hubs' }, element('h3', {}, 'Most connected'), element('div', { id: 'hub-list' })),
    element('div', { id: 'modules' }),
  );
}

function toolbar(): Markup {
  return element(
    'div',
    { id: 'toolbar' },
    element(
      'div',
      { id: 'modes', role: 'group', 'aria-label': 'View' },
      element('button', { id: 'as-diagram', title: 'Boxes with attributes, arranged by module' }, 'Diagram'),
      element('button', { id: 'as-graph', title: 'Circles that arrange themselves: the more links, the bigger' }, 'Graph'),
    ),
    ...zoomButtons(),
    fitButton('Fit the whole diagram in view'),
    element('button', { id: 'move', class: 'toggle', 'aria-pressed': 'false', title: 'Drag boxes to move them' }, 'Move'),
    element('button', { id: 'arrange', title: 'Undo manual moves and arrange again' }, 'Arrange'),
    refreshButton(),
  );
}

function main(): Markup {
  return element(
    'main',
    {},
    element('svg', { id: 'diagram', role: 'img', 'aria-label': 'Domain model diagram' }, diagramMarkers()),
    element(
      'div',
      { id: 'focus', hidden: true },
      element('span', {}, 'Only links of '),
      element('strong', { id: 'focus-name' }),
      element('button', { id: 'unfocus' }, 'Show everything'),
    ),
    toolbar(),
    element('details', { id: 'legend', open: true, hidden: true }, element('summary', {}, 'Legend'), element('div', { id: 'legend-items' })),
    element('div', { id: 'empty', hidden: true }, 'Nothing to show. Switch on a module on the left.'),
    statusLine(),
  );
}

export function domainModelPage(parameters: PageParameters): string {
  return viewPage('Domain model', lines(side(), main(), detailsPane(true)), parameters);
}
