// The pages of the module security and app security views: the bar, the edit-mode banner, the
// filters, the grid (and for app security the settings and lanes), the legend and the status line.
import { element, type Markup } from '../panels/markup';
import { viewPage, type PageParameters } from '../panels/pageTemplate';
import { namedHeader, statusLine } from '../panels/sharedMarkup';
import { fitButton, refreshButton, zoomButtons } from './modelMarkup';

function editingBanner(text: string): Markup {
  return element(
    'div',
    { id: 'editing', class: 'banner', hidden: true },
    element('strong', {}, 'Edit mode.'),
    text,
    element('button', { id: 'stop-editing', class: 'link' }, 'Stop editing'),
  );
}

function checkbox(labelAttributes: Record<string, string>, id: string, text: string, checked = false): Markup {
  return element('label', labelAttributes, element('input', { type: 'checkbox', id, checked }), text);
}

const legend = () => element('div', { id: 'key', class: 'key dim', role: 'note', 'aria-label': 'Legend' });

export function securityPage(parameters: PageParameters): string {
  const kind = (kindName: string, text: string) =>
    element('button', { class: 'toggle', 'aria-pressed': 'true', 'data-kind': kindName }, text);
  const bar = element(
    'div',
    { id: 'bar' },
    namedHeader('Security'),
    element(
      'div',
      { id: 'toolbar' },
      element(
        'div',
        { id: 'modes', role: 'group', 'aria-label': 'What to show' },
        element(
          'button',
          { id: 'show-documents', 'aria-pressed': 'true', title: 'Who may open pages and run microflows and nanoflows' },
          'Documents',
        ),
        element('button', { id: 'show-entities', 'aria-pressed': 'false', title: 'The access rules of entities' }, 'Entity access'),
      ),
      element(
        'button',
        {
          id: 'edit',
          class: 'toggle',
          'aria-pressed': 'false',
          title: 'Change who may open pages, run flows and use entities. Changes are written to the project.',
        },
        'Edit',
      ),
      element('button', { id: 'app-security', title: 'The user roles of the app and the module roles each of them has' }, 'App security'),
      refreshButton(),
    ),
  );
  const filters = element(
    'div',
    { id: 'filters' },
    element('input', { id: 'search', type: 'search', placeholder: 'Search names and folders', 'aria-label': 'Search' }),
    element(
      'span',
      { id: 'kinds', role: 'group', 'aria-label': 'Types' },
      kind('page', 'Pages'),
      kind('microflow', 'Microflows'),
      kind('nanoflow', 'Nanoflows'),
    ),
    element('select', { id: 'role', 'aria-label': 'Only documents this role may use' }, element('option', { value: '' }, 'Any role')),
    checkbox({ id: 'unused-label' }, 'unused', 'No access'),
    checkbox({ id: 'excluded-label' }, 'excluded', 'Hide excluded'),
    element('span', { id: 'count', class: 'dim' }),
  );
  return viewPage(
    'Security',
    element(
      'main',
      { class: 'structure security' },
      bar,
      editingBanner(' Each change you make is written to the project straight away.'),
      filters,
      element('div', { id: 'grid' }),
      legend(),
      statusLine(),
    ),
    parameters,
  );
}

export function appSecurityPage(parameters: PageParameters): string {
  const mode = (id: string, pressed: boolean, title: string, text: string) =>
    element('button', { id, 'aria-pressed': String(pressed), title }, text);
  const bar = element(
    'div',
    { id: 'bar' },
    namedHeader('App security'),
    element(
      'div',
      { id: 'toolbar' },
      element(
        'div',
        { id: 'modes', role: 'group', 'aria-label': 'How to show it' },
        mode('show-grid', true, 'Module roles in rows, user roles in columns', 'Grid'),
        mode('show-lanes', false, 'User roles joined to their module roles by lines', 'Lanes'),
        mode('show-settings', false, 'Security level, guest access and demo users', 'Settings'),
      ),
      element(
        'button',
        {
          id: 'edit',
          class: 'toggle',
          'aria-pressed': 'false',
          title: 'Change the settings, the demo users and the module roles of user roles. Changes are written to the project.',
        },
        'Edit',
      ),
      refreshButton(),
    ),
  );
  const filters = element(
    'div',
    { id: 'filters' },
    element('input', { id: 'search', type: 'search', placeholder: 'Search module roles', 'aria-label': 'Search module roles' }),
    checkbox({ title: 'Leave out Marketplace modules and System' }, 'own-only', 'Own modules only', true),
    checkbox({ title: 'Only module roles that no user role has' }, 'only-gaps', 'No user role'),
    element('span', { id: 'count', class: 'dim' }),
  );
  const lanes = element(
    'div',
    { id: 'lanes', hidden: true },
    element('svg', { id: 'diagram', role: 'img', 'aria-label': 'User roles joined to their module roles' }),
    element('div', { id: 'lane-zoom' }, fitButton('Show everything'), ...zoomButtons()),
  );
  return viewPage(
    'App security',
    element(
      'main',
      { class: 'structure security app-security' },
      bar,
      editingBanner(
        ' Each change is written to the project straight away. In the grid, click a cell to give a user role a module role or take it.',
      ),
      filters,
      element('div', { id: 'grid' }),
      element('div', { id: 'settings', hidden: true }),
      lanes,
      legend(),
      element('div', { id: 'footer', class: 'dim', role: 'status' }),
      statusLine(),
    ),
    parameters,
  );
}
