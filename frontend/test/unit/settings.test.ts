import { strict as assert } from 'node:assert';
import { afterEach, beforeEach, describe, mock, test } from 'node:test';
import { getConfiguration, onDidChangeConfiguration, type ConfigurationChangeEvent } from '../../src/workbench/services/configuration';
import { createExtensionContext } from '../../src/workbench/services/extensionContext';
import { globalMemento, workspaceMemento } from '../../src/workbench/services/memento';
import { loadSavedState, savedState, STATE_SAVE_DELAY_MS } from '../../src/workbench/services/storedState';
import { environment, fakeHost, removeFakeHost, type FakeHost } from '../fakeHost';

let host: FakeHost;

beforeEach(() => {
  mock.timers.enable({ apis: ['setTimeout'] });
  host = fakeHost({});
  loadSavedState({});
});
afterEach(() => {
  mock.timers.reset();
  removeFakeHost();
});

const saves = () => host.of('saveState').map((request) => request.args.state);

describe('savedState', () => {
  test('each member comes from the stored state; missing or malformed ones are empty', () => {
    loadSavedState({ global: { flowMode: 'auto' }, workspace: { '/p': { 'choices:/p/A.mpr': ['Sales'] }, bad: 3 }, settings: [] });
    assert.deepEqual(savedState, { global: { flowMode: 'auto' }, workspace: { '/p': { 'choices:/p/A.mpr': ['Sales'] }, bad: {} }, settings: {} });
    loadSavedState(null);
    assert.deepEqual(savedState, { global: {}, workspace: {}, settings: {} });
  });

  test('ten memento updates within 300 ms lead to one save, 300 ms after the last, with the whole state', () => {
    const memento = globalMemento();
    for (let i = 0; i < 10; i++) {
      void memento.update('detailsWidth', 200 + i);
      mock.timers.tick(STATE_SAVE_DELAY_MS - 1);
    }
    assert.equal(saves().length, 0);
    mock.timers.tick(1);
    assert.deepEqual(saves(), [{ global: { detailsWidth: 209 }, workspace: {}, settings: {} }]);
  });

  test('a failed save is only logged; the next change sends everything again', async () => {
    const errors = mock.method(console, 'error', () => {});
    void globalMemento().update('a', 1);
    mock.timers.tick(STATE_SAVE_DELAY_MS);
    host.reply(host.of('saveState')[0], false, 'disk full');
    await new Promise((resolve) => setImmediate(resolve));
    assert.deepEqual(
      errors.mock.calls.map((call) => String(call.arguments[0])).filter((text) => text.includes('disk full')),
      ['Error: disk full'],
    );
    void getConfiguration('qap').update('path', '/opt/qap');
    mock.timers.tick(STATE_SAVE_DELAY_MS);
    assert.deepEqual(saves()[1], { global: { a: 1 }, workspace: {}, settings: { 'qap.path': '/opt/qap' } });
    errors.mock.restore();
  });
});

describe('settings', () => {
  test('a setting written back to its default leaves the stored state', () => {
    const qap = getConfiguration('qap');
    const cases: Array<[key: string, value: unknown, stored: boolean, read: unknown]> = [
      ['flowLayout', 'studio-pro', true, 'studio-pro'],
      ['flowLayout', 'auto', false, 'auto'],
      ['refreshOnSave', false, true, false],
      ['refreshOnSave', true, false, true],
      ['localDomain', 'localhost', true, 'localhost'],
      ['localDomain', 'test', false, 'test'],
      ['path', '', false, ''],
      ['korvanePath', '/usr/bin/korvane', true, '/usr/bin/korvane'],
      ['korvanePath', undefined, false, ''],
    ];
    for (const [key, value, stored, read] of cases) {
      void qap.update(key, value);
      assert.equal(`qap.${key}` in savedState.settings, stored, `${key} = ${JSON.stringify(value)} stored`);
      assert.equal(qap.get(key), read);
    }
    mock.timers.tick(STATE_SAVE_DELAY_MS);
    assert.deepEqual(saves(), [{ global: {}, workspace: {}, settings: {} }]);
  });

  test('get, has and inspect, with and without a section', () => {
    loadSavedState({ settings: { 'qap.refreshOnSave': 'no' } });
    const qap = getConfiguration('qap');
    assert.equal(qap.get('unknown', 5), 5);
    assert.equal(qap.has('unknown'), false);
    assert.equal(qap.has('path'), true);
    assert.equal(qap.get('refreshOnSave'), 'no', 'a value of another type comes back as stored');
    assert.equal(getConfiguration().get('qap.flowLayout'), 'auto');
    assert.deepEqual(qap.inspect('refreshOnSave'), { key: 'qap.refreshOnSave', defaultValue: true, globalValue: 'no' });
    assert.deepEqual(qap.inspect('path'), { key: 'qap.path', defaultValue: '', globalValue: undefined });
  });

  test('the change event tells which sections a change affects', async () => {
    const events: ConfigurationChangeEvent[] = [];
    const listening = onDidChangeConfiguration((event) => events.push(event));
    await getConfiguration().update('qap.path', 'x');
    listening.dispose();
    assert.equal(events.length, 1);
    assert.deepEqual(
      ['qap', 'qap.path', 'qap.pa', 'qap.path.x', 'other'].map((section) => events[0].affectsConfiguration(section)),
      [true, true, false, false, false],
    );
  });
});

describe('mementos and the extension context', () => {
  test('a memento stores JSON copies and removes a key on undefined or null, as a setting does', async () => {
    const memento = globalMemento();
    const value = { plans: true, annotations: false };
    await memento.update('showOverlays', value);
    value.plans = false;
    assert.deepEqual(memento.get('showOverlays'), { plans: true, annotations: false });
    assert.deepEqual(memento.keys(), ['showOverlays']);
    await memento.update('showOverlays', undefined);
    assert.deepEqual(memento.keys(), []);
    assert.equal(memento.get('showOverlays', 'fallback'), 'fallback');
    await memento.update('detailsWidth', 320);
    await memento.update('detailsWidth', null);
    assert.deepEqual(memento.keys(), []);
    assert.equal(memento.get('detailsWidth', 280), 280);
    await workspaceMemento('/p').update('choices:/p/A.mpr', ['Sales']);
    await workspaceMemento('/p').update('choices:/p/A.mpr', null);
    assert.deepEqual(workspaceMemento('/p').keys(), []);
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    await assert.rejects(memento.update('bad', cyclic));
  });

  test('the workspace memento is the record of the open folder, or of "" without one', async () => {
    await workspaceMemento(null).update('choices:/p/A.mpr', ['Sales']);
    await workspaceMemento('/home/user/Order Desk').update('x', 1);
    assert.deepEqual(savedState.workspace, { '': { 'choices:/p/A.mpr': ['Sales'] }, '/home/user/Order Desk': { x: 1 } });
    assert.deepEqual(workspaceMemento('/other').keys(), []);
    assert.ok(!('/other' in savedState.workspace), 'reading creates no record');
  });

  test('the context names the folders from the environment record', async () => {
    const context = createExtensionContext(environment({ folder: '/p' }));
    assert.equal(context.extensionPath, '/opt/korvane');
    assert.equal(context.extensionUri.toString(), 'file:///opt/korvane');
    assert.equal(context.globalStoragePath, '/home/user/.config/Korvane Companion/globalStorage');
    assert.equal(context.globalStorageUri.fsPath, context.globalStoragePath);
    assert.equal(context.logUri.fsPath, '/home/user/.config/Korvane Companion/logs');
    assert.equal(context.storageUri, undefined);
    assert.equal(context.extensionMode, 1);
    assert.equal(context.asAbsolutePath('dist/webview.js'), '/opt/korvane/dist/webview.js');
    assert.deepEqual(context.subscriptions, []);
    await context.secrets.store('token', 'x');
    assert.equal(await context.secrets.get('token'), undefined);
    await context.workspaceState.update('k', 2);
    assert.deepEqual(savedState.workspace['/p'], { k: 2 });
  });
});
