import { strict as assert } from 'node:assert';
import { afterEach, beforeEach, describe, test } from 'node:test';
import { getConfiguration } from '../../src/workbench/services/configuration';
import { openSettingsPage } from '../../src/workbench/services/settingsPage';
import { loadSavedState, savedState } from '../../src/workbench/services/storedState';
import { fakeHost, removeFakeHost } from '../fakeHost';
import { installWorkbench, key, texts, type TestPage } from '../dom';

let page: TestPage;
const field = <T extends HTMLElement>(id: string) => page.document.getElementById(id) as T;

beforeEach(() => {
  page = installWorkbench();
  fakeHost({});
  loadSavedState({ settings: { 'qap.path': '/opt/qap/qap', 'qap.refreshOnSave': false, 'qap.flowLayout': 'studio-pro' } });
});
afterEach(() => removeFakeHost());

describe('the settings page', () => {
  test('opens once as the Settings editor and shows the seven settings in manifest order', () => {
    openSettingsPage();
    openSettingsPage();
    const tabs = [...page.document.querySelectorAll('#tabs .tab')];
    assert.equal(tabs.length, 1);
    assert.equal(tabs[0].querySelector('.tab-label')!.textContent, 'Settings');
    assert.ok(tabs[0].querySelector('.codicon-settings-gear'));
    const settings = page.document.querySelector('.settings')!;
    assert.equal(settings.querySelector('h1')!.textContent, 'Korvane Companion');
    assert.equal(settings.querySelector('p.dim')!.textContent, 'Changes are saved straight away.');
    assert.deepEqual(texts(settings.querySelectorAll('.setting-title')), [
      'QAP: Path',
      'QAP: Korvane Path',
      'QAP: Refresh On Save',
      'QAP: Caddy Path',
      'QAP: Caddyfile',
      'QAP: Flow Layout',
      'QAP: Local Domain',
    ]);
    const descriptions = texts(settings.querySelectorAll('.setting-description'));
    assert.equal(descriptions.length, 6, 'the boolean has its description beside the box');
    assert.equal(descriptions[1], 'Path to the korvane program. Leave empty to use the one on the PATH. How to install korvane');
    assert.match(descriptions[4], /^How a microflow or nanoflow view starts\. The Auto and Studio Pro buttons/);
    assert.equal(
      page.document.querySelector('label.setting-check span')!.textContent,
      'Refresh the diagrams and the App Explorer when the Mendix project is saved.',
    );
  });

  test('controls show the current values; the select carries the enum descriptions', () => {
    openSettingsPage();
    assert.equal(field<HTMLInputElement>('qap.path').value, '/opt/qap/qap');
    assert.equal(field<HTMLInputElement>('qap.path').getAttribute('spellcheck'), 'false');
    assert.equal(field<HTMLInputElement>('qap.localDomain').value, 'test');
    assert.equal(field<HTMLInputElement>('qap.refreshOnSave').checked, false);
    const select = field<HTMLSelectElement>('qap.flowLayout');
    assert.equal(select.value, 'studio-pro');
    assert.deepEqual(
      [...select.options].map((option) => [option.value, option.textContent, option.title.slice(0, 20)]),
      [
        ['auto', 'auto', 'Lay flows out to rea'],
        ['studio-pro', 'studio-pro', 'Show flows as Studio'],
      ],
    );
  });

  test('changes are written at once; text only when committed, and the default removes the key', () => {
    openSettingsPage();
    const box = field<HTMLInputElement>('qap.refreshOnSave');
    box.click();
    assert.equal('qap.refreshOnSave' in savedState.settings, false, 'checked again is the default');
    const select = field<HTMLSelectElement>('qap.flowLayout');
    select.value = 'auto';
    select.dispatchEvent(new page.window.Event('change'));
    assert.equal('qap.flowLayout' in savedState.settings, false);

    const domain = field<HTMLInputElement>('qap.localDomain');
    domain.value = 'localhost';
    domain.dispatchEvent(new page.window.Event('input'));
    assert.equal(getConfiguration('qap').get('localDomain'), 'test', 'typing alone writes nothing');
    key(domain, 'Enter');
    assert.equal(savedState.settings['qap.localDomain'], 'localhost');
    domain.value = 'test';
    domain.dispatchEvent(new page.window.Event('change'));
    assert.equal('qap.localDomain' in savedState.settings, false);
    const path = field<HTMLInputElement>('qap.path');
    path.value = '';
    path.dispatchEvent(new page.window.Event('change'));
    assert.deepEqual(savedState.settings, {});
  });
});
