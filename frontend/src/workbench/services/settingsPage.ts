// The settings page: one editor that shows every setting of the manifest with a control that
// writes it at once. Built when it opens; not redrawn when settings change by other means.
import { plainDescription, settingTitle } from '../base/settingText';
import { el } from '../browser/dom';
import { workbenchParts } from '../browser/layoutParts';
import { manifest, type ManifestSetting } from '../contrib/manifest';
import { settingValue, writeSetting } from './configuration';

function control(key: string, setting: ManifestSetting, description: string): HTMLElement {
  const value = settingValue(key);
  if (setting.type === 'boolean') {
    const box = el('input', { type: 'checkbox', id: key });
    box.checked = !!value;
    box.addEventListener('change', () => writeSetting(key, box.checked));
    return el('label.setting-check', {}, box, el('span', {}, description));
  }
  if (setting.enum) {
    const select = el('select', { id: key });
    setting.enum.forEach((allowed, index) => {
      const option = el('option', { value: allowed, title: setting.enumDescriptions?.[index] ?? '' }, allowed);
      option.selected = allowed === value;
      select.append(option);
    });
    select.addEventListener('change', () => writeSetting(key, select.value));
    return select;
  }
  const input = el('input', { type: 'text', id: key, spellcheck: 'false' });
  input.value = value === undefined || value === null ? '' : String(value);
  // Committed when the field loses the focus or on Enter, not at each keystroke.
  let committed = input.value;
  const commit = (): void => {
    if (input.value === committed) return;
    committed = input.value;
    writeSetting(key, input.value);
  };
  input.addEventListener('change', commit);
  input.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') commit();
  });
  return input;
}

function settingElement(key: string, setting: ManifestSetting): HTMLElement {
  const { category, name } = settingTitle(key);
  const description = plainDescription(setting.markdownDescription ?? setting.description ?? '');
  return el(
    'div.setting',
    {},
    el('div.setting-title', {}, el('span.dim', {}, `${category}: `), el('strong', {}, name)),
    setting.type === 'boolean' ? null : el('div.setting-description', {}, description),
    control(key, setting, description),
  );
}

export function buildSettingsPage(): HTMLElement {
  const { title, properties } = manifest.contributes.configuration;
  return el(
    'div.settings',
    {},
    el('h1', {}, title),
    el('p.dim', {}, 'Changes are saved straight away.'),
    ...Object.entries(properties).map(([key, setting]) => settingElement(key, setting)),
  );
}

/** `workbench.action.openSettings`: reveals the settings page, opening it if needed. */
export function openSettingsPage(): void {
  workbenchParts().editors.openOnce('settings', 'Settings', 'settings-gear', (pane) => pane.append(buildSettingsPage()));
}
