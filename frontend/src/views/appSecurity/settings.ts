// The settings: security level, strict mode, demo users, guest access with its user role, the
// administrator's user role, and the table of demo users with their buttons.
import { element, nameElement } from '../shared/dom';
import { levelOf, type AppSecurity } from './appData';

export interface SettingsInput {
  readonly app: AppSecurity;
  readonly editing: boolean;
  readonly busy: boolean;
}

export interface SettingsHandlers {
  /** A setting change: the view waits for it. */
  set(setting: string, value: string): void;
  /** A demo user button: the host asks for the details first. */
  demoUser(type: 'addDemoUser' | 'demoUserRoles' | 'demoUserPassword' | 'dropDemoUser', name?: string): void;
  error(message: string): void;
}

const LEVELS = [
  { value: 'off', text: 'Off', title: 'No security: everybody may do everything, and nobody signs in' },
  { value: 'prototype', text: 'Prototype', title: 'Checks who may open pages and run flows, not entity access' },
  { value: 'production', text: 'Production', title: 'Checks everything' },
] as const;

export function drawSettings(container: HTMLElement, input: SettingsInput, handlers: SettingsHandlers): void {
  const scroll = container.scrollTop;
  const { app } = input;
  const enabled = input.editing && !input.busy;
  const guard = <T extends HTMLButtonElement | HTMLInputElement | HTMLSelectElement>(control: T): T => {
    control.disabled = !enabled;
    if (!input.editing) control.title = 'Turn on Edit to change this';
    else if (input.busy) control.title = 'Writing the last change…';
    return control;
  };
  const row = (label: string, ...controls: (Node | string)[]) => {
    const line = element('div', 'setting-row');
    line.append(element('span', 'setting-label', label), ...controls);
    return line;
  };
  const checkbox = (checked: boolean, label: string, change: (on: boolean) => void) => {
    const box = element('input');
    box.type = 'checkbox';
    box.checked = checked;
    box.setAttribute('aria-label', label);
    box.addEventListener('change', () => change(box.checked));
    return guard(box);
  };

  const levels = element('div');
  levels.id = 'levels';
  levels.setAttribute('role', 'group');
  levels.setAttribute('aria-label', 'Security level');
  const current = levelOf(app.securityLevel);
  for (const level of LEVELS) {
    const button = element('button', 'toggle', level.text);
    button.setAttribute('aria-pressed', String(level.value === current));
    guard(button);
    if (button.title === '') button.title = level.title;
    button.addEventListener('click', () => {
      if (level.value !== current) handlers.set('SecurityLevel', level.value);
    });
    levels.append(button);
  }

  const guestRole = element('select');
  guestRole.setAttribute('aria-label', 'User role of guests');
  if (app.guestUserRole === '') guestRole.append(option('', 'Choose a user role'));
  for (const role of app.userRoles) guestRole.append(option(role.name, role.name));
  guestRole.value = app.guestUserRole;
  guard(guestRole);
  guestRole.addEventListener('change', () => {
    if (guestRole.value !== '') handlers.set('GuestUserRole', guestRole.value);
  });
  const guest = checkbox(app.guestAccess, 'Guest access', (on) => {
    if (on && app.guestUserRole === '') {
      if (guestRole.value === '') {
        guest.checked = false;
        handlers.error('Choose the user role of guests first.');
        return;
      }
      handlers.set('GuestUserRole', guestRole.value);
    }
    handlers.set('EnableGuestAccess', String(on));
  });

  const section = element('div', 'settings-section');
  section.append(
    element('h3', '', 'Settings'),
    row('Security level', levels),
    row('Strict mode', checkbox(app.strictMode, 'Strict mode', (on) => handlers.set('StrictMode', String(on)))),
    row(
      'Demo users',
      checkbox(app.demoUsersEnabled, 'Demo users', (on) => handlers.set('EnableDemoUsers', String(on))),
      element('span', 'dim', 'The app creates them when it starts.'),
    ),
    row('Guest access', guest, 'as', guestRole),
    row('Administrator', app.adminUserRole ? `user role ${app.adminUserRole}` : '?'),
  );

  const add = guard(element('button', '', '+ Add'));
  add.addEventListener('click', () => handlers.demoUser('addDemoUser'));
  const heading = element('h3', 'demo-users-head', 'Demo users');
  heading.append(' ', add);
  section.append(heading);
  if (!app.demoUsers.length) {
    section.append(element('p', 'dim', 'No demo users.'));
  } else {
    section.append(demoUserTable(app, guard, handlers));
    if (!app.demoUsersEnabled) section.append(element('p', 'dim', 'Demo users are off, so the app does not create these.'));
  }
  container.replaceChildren(section);
  container.scrollTop = scroll;
}

function option(value: string, text: string): HTMLOptionElement {
  const made = element('option', '', text);
  made.value = value;
  return made;
}

function demoUserTable(
  app: AppSecurity,
  guard: <T extends HTMLButtonElement>(control: T) => T,
  handlers: SettingsHandlers,
): HTMLElement {
  const table = element('table', 'matrix demo-users');
  const head = element('tr');
  head.append(element('th', '', 'User name'), element('th', '', 'User roles'), element('th'));
  table.append(element('thead'));
  table.tHead!.append(head);
  const body = element('tbody');
  for (const user of app.demoUsers) {
    const row = element('tr');
    const actions = element('td', 'demo-actions');
    for (const [icon, title, type] of [
      ['✎', `Change the user roles of ${user.name}`, 'demoUserRoles'],
      ['🔑', `Give ${user.name} a new password`, 'demoUserPassword'],
      ['🗑', `Delete ${user.name}`, 'dropDemoUser'],
    ] as const) {
      const button = guard(element('button', 'icon-button', icon));
      if (button.title === '') button.title = title;
      button.setAttribute('aria-label', title);
      button.addEventListener('click', () => handlers.demoUser(type, user.name));
      actions.append(button);
    }
    row.append(nameElement('td', '', user.name), nameElement('td', '', user.roles.join(', ')), actions);
    body.append(row);
  }
  table.append(body);
  return table;
}
