// The extension interface in the real application: settings and the state file, the settings
// page, and file-system watchers fed by the host's watcher.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Key } from 'selenium-webdriver';
import { appTest, eventually, saveScreenshot } from '../harness/app-test.mjs';
import { waitForWorkbench, xKeys } from '../harness/workbench.mjs';

const settingTitles = (app) => app.run(() => [...document.querySelectorAll('.settings .setting-title')].map((title) => title.textContent));

appTest('Ctrl+, opens the settings page with the seven settings', async (app) => {
  await waitForWorkbench(app);
  await xKeys(app, 'ctrl+comma');
  await eventually(async () => (await settingTitles(app)).length === 7);
  assert.deepEqual(await settingTitles(app), [
    'QAP: Path',
    'QAP: Korvane Path',
    'QAP: Refresh On Save',
    'QAP: Caddy Path',
    'QAP: Caddyfile',
    'QAP: Flow Layout',
    'QAP: Local Domain',
  ]);
  const shown = await app.run(() => ({
    tabs: [...document.querySelectorAll('#tabs .tab-label')].map((label) => label.textContent),
    heading: document.querySelector('.settings h1').textContent,
    refresh: document.getElementById('qap.refreshOnSave').checked,
    layout: document.getElementById('qap.flowLayout').value,
    domain: document.getElementById('qap.localDomain').value,
    // The page scrolls within its editor, below the tab strip.
    insideEditor: document.querySelector('.settings').getBoundingClientRect().top >= document.getElementById('tabs').getBoundingClientRect().bottom,
  }));
  assert.deepEqual(shown, { tabs: ['Settings'], heading: 'Korvane Companion', refresh: true, layout: 'auto', domain: 'test', insideEditor: true });
  await saveScreenshot(app, 'settings-page');
  await xKeys(app, 'ctrl+comma');
  assert.equal(await app.run(() => document.querySelectorAll('#tabs .tab').length), 1, 'a second request reveals the same page');
});

appTest('a settings change survives a reload through the state file', async (app) => {
  await waitForWorkbench(app);
  await app.run(() => window.__qapWorkbench.executeCommand('workbench.action.openSettings'));
  const box = await eventually(() => app.driver.findElement({ css: 'label.setting-check input' }));
  await box.click();
  const field = await app.driver.findElement({ id: 'qap.korvanePath' });
  await field.sendKeys('/opt/korvane/bin/korvane', Key.ENTER);
  const stateFile = join(app.storage, 'state.json');
  const expected = { global: {}, workspace: {}, settings: { 'qap.refreshOnSave': false, 'qap.korvanePath': '/opt/korvane/bin/korvane' } };
  // The click and the typing may make one save or two; the last holds both.
  const read = () => (existsSync(stateFile) ? JSON.parse(readFileSync(stateFile, 'utf8')) : undefined);
  await eventually(() => JSON.stringify(read()) === JSON.stringify(expected)).catch(() => assert.deepEqual(read(), expected));

  await app.driver.navigate().refresh();
  await waitForWorkbench(app);
  const after = await app.run(() => {
    const qap = window.__qapWorkbench.vscode.workspace.getConfiguration('qap');
    return { refresh: qap.get('refreshOnSave'), korvane: qap.get('korvanePath'), layout: qap.get('flowLayout') };
  });
  assert.deepEqual(after, { refresh: false, korvane: '/opt/korvane/bin/korvane', layout: 'auto' });
  await app.run(() => window.__qapWorkbench.executeCommand('workbench.action.openSettings'));
  assert.equal(await app.run(() => document.getElementById('qap.refreshOnSave').checked), false);
});

// View panels and their frames: tests/frame-isolation.e2e.test.mjs.

appTest(
  'a watcher hears the host report a matching file of the open folder',
  { args: [mkdtempSync(join(tmpdir(), 'korvane-watch-'))] },
  async (app, t) => {
    await waitForWorkbench(app);
    const folder = await app.run(() => window.__qapWorkbench.vscode.workspace.workspaceFolders[0].uri.fsPath);
    t.after(() => rmSync(folder, { recursive: true, force: true }));
    await app.run(() => {
      const { vscode } = window.__qapWorkbench;
      window.heard = [];
      const watcher = vscode.workspace.createFileSystemWatcher('**/*.mpr');
      for (const kind of ['Create', 'Change', 'Delete']) watcher[`onDid${kind}`]((uri) => window.heard.push(uri.fsPath));
    });
    // The host's watch starts with the window; give it a moment to be in place.
    await new Promise((resolve) => setTimeout(resolve, 500));
    writeFileSync(join(folder, 'notes.txt'), 'not watched');
    writeFileSync(join(folder, 'App.mpr'), 'watched');
    const heard = await eventually(async () => {
      const got = await app.run(() => window.heard);
      return got.length > 0 && got;
    });
    assert.ok(heard.every((path) => path === join(folder, 'App.mpr')), `heard ${heard.join(', ')}`);
  },
);

appTest('a tree view draws in the side bar with its header buttons, rows and badge', async (app) => {
  await waitForWorkbench(app);
  await app.run(() => {
    const { vscode } = window.__qapWorkbench;
    const { Collapsed, Expanded, None } = vscode.TreeItemCollapsibleState;
    const tree = {
      '': ['Sales', 'Customers'],
      Sales: ['Domain model', 'Microflows'],
      Microflows: ['ACT_Order_Save', 'SUB_Order_Validate'],
    };
    const provider = {
      getChildren: (element) => tree[element ?? ''] ?? [],
      getTreeItem: (element) => {
        const item = new vscode.TreeItem(element, element === 'Sales' || element === 'Microflows' ? Expanded : tree[element] ? Collapsed : None);
        if (element.startsWith('ACT_')) item.description = 'microflow';
        item.iconPath = new vscode.ThemeIcon(tree[element] ? 'package' : 'symbol-method', new vscode.ThemeColor('charts.orange'));
        return item;
      },
    };
    vscode.window.createTreeView('qap.explorer', { treeDataProvider: provider, showCollapseAll: true });
    const portal = vscode.window.createTreeView('qap.portal', { treeDataProvider: { getChildren: () => [], getTreeItem: () => new vscode.TreeItem('') }, showCollapseAll: true });
    portal.badge = { value: 3, tooltip: '3 open feedback items' };
  });
  const labels = await eventually(async () => {
    const got = await app.run(() => [...document.querySelectorAll('.tree-row .row-label')].map((label) => label.textContent));
    return got.length === 6 && got;
  });
  assert.deepEqual(labels, ['Sales', 'Domain model', 'Microflows', 'ACT_Order_Save', 'SUB_Order_Validate', 'Customers']);
  const shown = await app.run(() => ({
    heights: [...document.querySelectorAll('.tree-row')].map((row) => row.getBoundingClientRect().height),
    // The extension's own views come first; this test's two sections are the last ones.
    badges: [document.querySelector('#activitybar .badge').textContent, [...document.querySelectorAll('#views section')].at(-1).querySelector('.count-badge').textContent],
    welcome: document.querySelector('#views section:last-child .welcome button')?.textContent,
  }));
  assert.deepEqual(shown, { heights: [22, 22, 22, 22, 22, 22], badges: ['3', '3'], welcome: 'Log In' });
  await app.driver.actions().move({ origin: await app.driver.findElement({ css: '.tree-row' }) }).perform();
  await saveScreenshot(app, 'tree-views');
});
