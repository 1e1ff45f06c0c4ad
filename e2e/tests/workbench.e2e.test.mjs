import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { Key, Origin } from 'selenium-webdriver';
import { appTest, eventually, saveScreenshot } from '../harness/app-test.mjs';
import { repoRoot } from '../harness/paths.mjs';
import { waitForWorkbench, xKeys } from '../harness/workbench.mjs';

const run = promisify(execFile);


/** The palette's rows as label and the keys of its `kbd`s. */
const paletteRows = (app) =>
  app.run(() =>
    [...document.querySelectorAll('.quick-input-widget .quick-input-row')].map((row) => ({
      label: row.querySelector('.label').textContent,
      keys: [...row.querySelectorAll('.keys kbd')].map((k) => k.textContent).join('+'),
    })),
  );

const paletteShown = (app) => app.run(() => !!document.querySelector('.quick-input-widget'));

async function chord(app, modifiers, key) {
  let actions = app.driver.actions();
  for (const modifier of modifiers) actions = actions.keyDown(modifier);
  actions = actions.sendKeys(key);
  for (const modifier of [...modifiers].reverse()) actions = actions.keyUp(modifier);
  await actions.perform();
}


const windowTitle = async (app) => {
  const env = { ...process.env, DISPLAY: app.display };
  const { stdout } = await run('xdotool', ['search', '--name', 'Korvane Companion', 'getwindowname'], { env });
  return stdout.trim().split('\n').pop();
};

appTest('Ctrl+Shift+P and F1 open the palette with the folder and settings commands and their keys', async (app) => {
  await waitForWorkbench(app);
  await saveScreenshot(app, 'workbench');

  await chord(app, [Key.CONTROL, Key.SHIFT], 'p');
  await eventually(() => paletteShown(app));
  assert.equal(await app.run(() => document.querySelector('.quick-input-box').placeholder), 'Type the name of a command to run.');
  assert.equal(await app.run(() => document.activeElement.classList.contains('quick-input-box')), true);
  const rows = await paletteRows(app);
  assert.deepEqual(rows.find((row) => row.label === 'File: Open Folder...'), { label: 'File: Open Folder...', keys: 'Ctrl+O' });
  assert.deepEqual(rows.find((row) => row.label === 'Preferences: Open Settings'), { label: 'Preferences: Open Settings', keys: 'Ctrl+,' });
  assert.deepEqual(rows.find((row) => row.label === 'QAP: Search App Explorer'), { label: 'QAP: Search App Explorer', keys: 'Ctrl+T' });
  await saveScreenshot(app, 'palette');

  await app.driver.actions().sendKeys('open fold').perform();
  await eventually(async () => (await paletteRows(app)).length === 1);
  assert.equal(await app.run(() => document.querySelector('.quick-input-row .highlight').textContent), 'Open');
  await app.driver.actions().sendKeys(Key.ESCAPE).perform();
  await eventually(async () => !(await paletteShown(app)));

  await app.driver.actions().sendKeys(Key.F1).perform();
  await eventually(() => paletteShown(app));
});

appTest('Alt+Ctrl+R is not bound and reaches the page, which is not reloaded', async (app) => {
  await waitForWorkbench(app);
  await app.run(() => {
    window.seenKeys = [];
    window.addEventListener('keydown', (event) => window.seenKeys.push({ key: event.key, prevented: event.defaultPrevented }));
  });
  await chord(app, [Key.CONTROL, Key.ALT], 'r');
  const seen = await eventually(() => app.run(() => window.seenKeys.find((k) => k.key === 'r')));
  assert.equal(seen.prevented, false);
  assert.ok(await app.run(() => Array.isArray(window.seenKeys)), 'the page was not reloaded');
});

appTest('the Manage menu lists its entries and opens the About dialog', async (app) => {
  await waitForWorkbench(app);
  const manage = await app.driver.findElement({ css: '#activitybar .activities:last-child button.activity' });
  await manage.click();
  await eventually(() => app.run(() => !!document.querySelector('.context-menu')));
  const entries = await app.run(() =>
    [...document.querySelector('.context-menu').children].map((child) =>
      child.classList.contains('separator') ? '|' : `${child.querySelector('.label').textContent} ${child.querySelector('.keys').textContent}`.trim(),
    ),
  );
  assert.deepEqual(entries, ['Command Palette... Ctrl+Shift+P', 'Settings Ctrl+,', '|', 'Open Folder... Ctrl+O', 'Reload Window Ctrl+R', '|', 'About Korvane Companion']);
  const placement = await app.run(() => {
    const menu = document.querySelector('.context-menu').getBoundingClientRect();
    const button = document.querySelector('#activitybar .activities:last-child button').getBoundingClientRect();
    return { left: menu.left, buttonRight: button.right, bottom: menu.bottom, height: innerHeight };
  });
  assert.equal(placement.left, placement.buttonRight + 2);
  assert.ok(placement.bottom <= placement.height - 4, 'moved up to stay inside the window');

  const about = await app.driver.findElement({ xpath: "//div[contains(@class,'menu-item')][span[@class='label' and text()='About Korvane Companion']]" });
  await about.click();
  await eventually(() => app.run(() => !document.getElementById('overlay').hidden));
  const dialog = await app.run(() => ({
    message: document.querySelector('.dialog-message').textContent,
    detail: document.querySelector('.dialog-detail').textContent,
    buttons: [...document.querySelectorAll('.dialog-buttons button')].map((b) => b.textContent),
    menuGone: !document.querySelector('.context-menu'),
  }));
  assert.deepEqual(dialog, {
    message: 'Korvane Companion',
    detail: 'Version 0.7.2\nThe App Explorer, Mendix Portal and diagrams of the Korvane Companion extension, as a desktop app.',
    buttons: ['OK'],
    menuGone: true,
  });
  await saveScreenshot(app, 'about');
  await app.driver.actions().sendKeys(Key.ESCAPE).perform();
  await eventually(() => app.run(() => document.getElementById('overlay').hidden));
});

appTest('a context menu opened near the bottom right stays inside the window', async (app) => {
  await waitForWorkbench(app);
  // A real right click on a tab gives the workbench's menu, not the browser's.
  await app.run(() => {
    const editors = window.__qapWorkbench.editors();
    editors.openEditor('First', 'preview');
    editors.openEditor('Second', 'preview');
  });
  const tab = await app.driver.findElement({ css: '#tabs .tab' });
  await app.driver.actions().contextClick(tab).perform();
  await eventually(() => app.run(() => !!document.querySelector('.context-menu')));
  assert.deepEqual(await app.run(() => [...document.querySelectorAll('.context-menu .label')].map((l) => l.textContent)), ['Close', 'Close Others', 'Close All']);
  await app.driver.actions().sendKeys(Key.ESCAPE).perform();

  const box = await app.run(() => {
    const groups = [[{ label: 'A longer entry than most', keys: 'Ctrl+Shift+P', run() {} }, { label: 'Two', run() {} }], [{ label: 'Three', run() {} }]];
    window.__qapWorkbench.contextMenu.show(innerWidth - 5, innerHeight - 5, groups);
    const rect = document.querySelector('.context-menu').getBoundingClientRect();
    return { left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom, width: innerWidth, height: innerHeight };
  });
  assert.ok(box.left > 0 && box.top > 0);
  assert.ok(box.right <= box.width - 4, `right edge ${box.right} inside ${box.width}`);
  assert.ok(box.bottom <= box.height - 4, `bottom edge ${box.bottom} inside ${box.height}`);
  await saveScreenshot(app, 'context-menu');
});

appTest('keys typed on the keyboard reach the workbench through GTK: F1, Ctrl+Shift+P, Ctrl+Tab, Ctrl+W, Ctrl+F4', async (app) => {
  await waitForWorkbench(app);
  await app.run(() => {
    window.__qapWorkbench.editors().openEditor('First', 'preview');
    window.__qapWorkbench.editors().openEditor('Second', 'preview');
  });
  await xKeys(app, 'F1');
  await eventually(() => paletteShown(app));
  await xKeys(app, 'Escape');
  await eventually(async () => !(await paletteShown(app)));
  await xKeys(app, 'ctrl+shift+p');
  await eventually(() => paletteShown(app));
  await xKeys(app, 'Escape');
  // GTK moves the focus between widgets with Ctrl+Tab unless the page takes the key.
  const active = () => app.run(() => window.__qapWorkbench.editors().activeEditor?.title);
  await xKeys(app, 'ctrl+Tab');
  await eventually(async () => (await active()) === 'First');
  await xKeys(app, 'ctrl+shift+Tab');
  await eventually(async () => (await active()) === 'Second');
  await xKeys(app, 'ctrl+w');
  await eventually(() => app.run(() => window.__qapWorkbench.editors().editors.length === 1));
  await xKeys(app, 'ctrl+F4');
  await eventually(() => app.run(() => window.__qapWorkbench.editors().editors.length === 0));
});

appTest('the window title names the open folder', { args: [join(repoRoot, 'e2e')] }, async (app) => {
  await waitForWorkbench(app);
  assert.equal(await app.driver.getTitle(), 'e2e - Korvane Companion');
  assert.equal(await app.run(() => document.querySelector('.status-item.remote').textContent), ' e2e');
  await eventually(async () => (await windowTitle(app)) === 'e2e - Korvane Companion');
  assert.equal(await app.run(() => document.querySelectorAll('.notification').length), 0);
});

appTest('dragging the sash sets the side bar width, which the next page keeps', async (app) => {
  await waitForWorkbench(app);
  const sidebarWidth = () => app.run(() => document.getElementById('sidebar').getBoundingClientRect().width);
  assert.equal(await sidebarWidth(), 300);
  const sash = await app.driver.findElement({ css: '#sash' });
  await app.driver.actions().move({ origin: sash }).press().move({ origin: Origin.POINTER, x: 60, y: 0 }).move({ origin: Origin.POINTER, x: 60, y: 5 }).release().perform();
  await eventually(async () => (await app.run(() => localStorage.getItem('sidebarWidth'))) === '420');
  assert.equal(await sidebarWidth(), 420);
  assert.equal(await app.run(() => document.body.classList.contains('resizing')), false);

  await app.run(() => location.reload());
  await waitForWorkbench(app);
  assert.equal(await sidebarWidth(), 420);
});
