// The view panels in the real application with the sample qap: every model view opens from the
// App Explorer and from the command palette and gets its data, the Portal views open from the
// Portal tree, a panel reads again after a save (and not with refreshOnSave off), a failure shows
// in the view's status line, and the context-menu commands annotate and copy.
// Every test works on a fresh copy of the sample project, so nothing writes into the repository.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, utimesSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { Key } from 'selenium-webdriver';
import { appTest, eventually, saveScreenshot } from '../harness/app-test.mjs';
import { buildDir } from '../harness/paths.mjs';
import { everyQuickRow } from '../harness/quick-input.mjs';
import { loggedLines, projectCopy } from '../harness/views.mjs';
import { waitForWorkbench } from '../harness/workbench.mjs';

const run = promisify(execFile);
const TOKEN = 'sample-token-0123456789abcdef';

const count = (log, line) => loggedLines(log).filter((each) => each === line).length;

const tabs = (app) =>
  app.run(() => [...document.querySelectorAll('#tabs .tab')].map((tab) => ({ title: tab.querySelector('.tab-label').textContent, active: tab.classList.contains('active') })));
const activeTab = async (app) => (await tabs(app)).find((tab) => tab.active)?.title;

/**
 * The status line of the view whose page has this title, read inside its frame (by element
 * reference, as a sandboxed frame needs).
 */
async function viewStatus(app, pageTitle) {
  const frames = await app.driver.findElements({ css: 'iframe.webview' });
  try {
    for (const frame of frames) {
      await app.driver.switchTo().frame(frame);
      const seen = await app.driver.executeScript(() => {
        const status = document.querySelector('#status');
        return { title: document.title, hidden: status?.hidden, text: status?.textContent, error: status?.classList.contains('error') };
      });
      await app.driver.switchTo().defaultContent();
      if (seen.title === pageTitle) return seen;
    }
  } finally {
    await app.driver.switchTo().defaultContent();
  }
  return undefined;
}

/**
 * Waits until qap has run the view's query, and then until the view's status line, which reads
 * "Reading the Mendix project…" from the read's start, is hidden again without an error.
 */
async function viewHasData(app, pageTitle, log, line, times = 1) {
  await eventually(() => count(log, line) >= times, { timeout: 15000 });
  return eventually(async () => {
    const status = await viewStatus(app, pageTitle);
    return status && status.hidden === true && !status.error && status;
  }, { timeout: 15000 });
}

/** Runs a command in the page without waiting for it (it may wait for the user). */
const startCommand = (app, id, ...args) =>
  app.run(
    (id, args) => {
      const project = window.__qapWorkbench.vscode.Uri.file(args.shift());
      void window.__qapWorkbench.executeCommand(id, project, ...args);
      return true;
    },
    id,
    args,
  );

const treeRow = (app, title, label, part = '') =>
  app.driver.executeScript(
    (title, label, part) => {
      const pane = [...document.querySelectorAll('section.pane')].find((p) => p.querySelector('h3').textContent === title);
      const row = [...pane.querySelectorAll('.tree-row')].find((r) => r.querySelector('.row-label').textContent === label);
      return row && (part ? row.querySelector(part) : row);
    },
    title,
    label,
    part,
  );
const clickRow = async (app, title, label, part) => (await eventually(() => treeRow(app, title, label, part), { timeout: 20000 })).click();

const quickShown = (app) => app.run(() => !!document.querySelector('.quick-input-widget'));
const quickRows = (app) =>
  app.run(() => [...document.querySelectorAll('.quick-input-widget .quick-input-row')].map((row) => row.querySelector('.label').textContent.trim()));
const quickSeparators = async (app) => (await everyQuickRow(app)).filter((row) => row.separator).map((row) => row.separator);
async function typeInQuickInput(app, text) {
  await app.run(() => {
    const input = document.querySelector('.quick-input-box');
    input.value = '';
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await app.driver.actions().sendKeys(text).perform();
}
/** Types into the open quick input until a row reads `label`, then takes that row. */
async function choose(app, text, label) {
  await eventually(() => quickShown(app));
  await typeInQuickInput(app, text);
  const index = await eventually(async () => {
    const found = (await quickRows(app)).indexOf(label);
    return found >= 0 && found + 1;
  });
  let actions = app.driver.actions();
  for (let i = 1; i < index; i++) actions = actions.sendKeys(Key.ARROW_DOWN);
  await actions.sendKeys(Key.ENTER).perform();
}

const statusBarText = (app) => app.run(() => document.querySelector('#statusbar').textContent);

const explorerProject = projectCopy();
appTest(
  'each model view opens from the App Explorer, reads its document and names its tab',
  { args: [explorerProject.folder], env: { QAP_SAMPLE_LOG: explorerProject.log }, timeout: 150000 },
  async (app) => {
    await clickRow(app, 'App Explorer', 'Sales', '.twistie');
    await clickRow(app, 'App Explorer', 'Orders', '.twistie');
    const views = [
      ['Domain model', 'OrderDesk', 'Domain model', 'dm -f json'],
      ['ACT_Order_Cancel', 'ACT_Order_Cancel · OrderDesk', 'Flow', 'mf Sales.ACT_Order_Cancel -f json'],
      ['Order_Overview', 'Order_Overview · OrderDesk', 'Structure', 'page Sales.Order_Overview --type page'],
      ['MaxOrderLines', 'MaxOrderLines · OrderDesk', 'Document', 'doc Sales.MaxOrderLines --type constant'],
      ['Security', 'Security · OrderDesk', 'Security', 'security'],
      ['App security', 'App security', 'App security', 'app-security'],
    ];
    for (const [row, tab, pageTitle, query] of views) {
      await clickRow(app, 'App Explorer', row);
      await eventually(async () => (await activeTab(app)) === tab, { timeout: 15000 });
      await viewHasData(app, pageTitle, explorerProject.log, query);
      assert.equal(count(explorerProject.log, query), 1, `${row}: ${query} once`);
    }
    assert.deepEqual((await tabs(app)).map((tab) => tab.title), views.map(([, tab]) => tab));
    // The overlay views read the plans and annotations after their document.
    assert.equal(count(explorerProject.log, 'plan list -f json'), 3);
    assert.ok(loggedLines(explorerProject.log).includes('usage'));
    await saveScreenshot(app, 'view-panels-explorer');

    // A second click reveals the open panel.
    await clickRow(app, 'App Explorer', 'Domain model');
    await eventually(async () => (await activeTab(app)) === 'OrderDesk');
    assert.equal((await tabs(app)).length, 6);
  },
);

const paletteProject = projectCopy();
appTest(
  'the palette opens the model views, with the picker for flows and pages',
  { args: [paletteProject.folder], env: { QAP_SAMPLE_LOG: paletteProject.log }, timeout: 150000 },
  async (app) => {
    await waitForWorkbench(app);
    const palette = async (command) => {
      await app.driver.actions().keyDown(Key.CONTROL).keyDown(Key.SHIFT).sendKeys('p').keyUp(Key.SHIFT).keyUp(Key.CONTROL).perform();
      await choose(app, command, command);
    };

    await palette('QAP: Open Microflow');
    await eventually(async () => (await app.run(() => document.querySelector('.quick-input-box').placeholder)) === 'Which microflow or nanoflow?');
    await eventually(async () => (await quickRows(app)).includes('ACT_Order_Submit'), { timeout: 15000 });
    const separators = await quickSeparators(app);
    await saveScreenshot(app, 'view-panels-flow-picker');
    await choose(app, 'ACT_Order_Submit', 'ACT_Order_Submit');
    await eventually(async () => (await activeTab(app)) === 'ACT_Order_Submit · OrderDesk', { timeout: 15000 });
    await viewHasData(app, 'Flow', paletteProject.log, 'mf Sales.ACT_Order_Submit -f json');
    // The sample has no flows of System, so its group is left out.
    assert.deepEqual(separators, ['Own modules', 'Marketplace']);

    await palette('QAP: Open Page, Layout, Snippet or Building Block');
    await eventually(async () => (await app.run(() => document.querySelector('.quick-input-box').placeholder)) === 'Which page, layout, snippet or building block?');
    await eventually(async () => (await quickRows(app)).includes('SalesLayout'), { timeout: 15000 });
    await choose(app, 'SalesLayout', 'SalesLayout');
    await eventually(async () => (await activeTab(app)) === 'SalesLayout · OrderDesk', { timeout: 15000 });
    await viewHasData(app, 'Structure', paletteProject.log, 'page Sales.SalesLayout --type layout');

    for (const [command, tab, pageTitle, line] of [
      ['QAP: Open Domain Model', 'OrderDesk', 'Domain model', 'dm -f json'],
      ['QAP: Open Security', 'Security · OrderDesk', 'Security', 'security'],
      ['QAP: Open App Security', 'App security', 'App security', 'app-security'],
    ]) {
      await palette(command);
      await eventually(async () => (await activeTab(app)) === tab, { timeout: 15000 });
      await viewHasData(app, pageTitle, paletteProject.log, line);
    }
    assert.deepEqual(
      ['mf --list -f json', 'page --list', 'dm -f json', 'security', 'app-security'].map((line) => count(paletteProject.log, line)),
      [1, 1, 1, 1, 1],
    );
  },
);

const portalProject = projectCopy();
appTest(
  'the Portal rows and the plans button open the board, the feedback and the plans',
  { args: [portalProject.folder], env: { QAP_SAMPLE_LOG: portalProject.log, MENDIX_TOKEN: TOKEN }, timeout: 120000 },
  async (app) => {
    const log = portalProject.log;
    // The Portal tree reads the stories, epics and feedback too; the statuses and checked plans only the views.
    await clickRow(app, 'Mendix Portal', 'Board');
    await eventually(async () => (await activeTab(app)) === 'Board · OrderDesk', { timeout: 15000 });
    await viewHasData(app, 'Board', log, 'story --statuses');
    const feedbackReads = count(log, 'feedback');
    await clickRow(app, 'Mendix Portal', 'Feedback');
    await eventually(async () => (await activeTab(app)) === 'Feedback · OrderDesk', { timeout: 15000 });
    await viewHasData(app, 'Feedback', log, 'feedback', feedbackReads + 1);
    await clickRow(app, 'Mendix Portal', 'Epics');
    await eventually(async () => (await activeTab(app)) === 'Board · OrderDesk');
    assert.equal(count(log, 'story --statuses'), 1, 'the open board is revealed, not read again');

    const plansButton = await app.driver.executeScript(() =>
      [...document.querySelectorAll('section.pane .pane-header .actions *')].find((action) => action.title === 'Show Plans'),
    );
    await app.driver.executeScript((element) => element.click(), plansButton);
    await eventually(async () => (await activeTab(app)) === 'Plans', { timeout: 15000 });
    await viewHasData(app, 'Plans', log, 'plan list --check -f json');
    assert.equal(count(log, 'plan list --archived -f json'), 1);
    assert.deepEqual((await tabs(app)).map((tab) => tab.title), ['Board · OrderDesk', 'Feedback · OrderDesk', 'Plans']);
  },
);

const refreshProject = projectCopy();
appTest(
  'a panel reads once after "ready", again a second after a burst of saves, and not at all with refreshOnSave off',
  { args: [refreshProject.folder], env: { QAP_SAMPLE_LOG: refreshProject.log }, timeout: 120000 },
  async (app) => {
    await waitForWorkbench(app);
    await startCommand(app, 'qap.openDomainModel', refreshProject.mpr);
    await viewHasData(app, 'Domain model', refreshProject.log, 'dm -f json');
    const reads = () => count(refreshProject.log, 'dm -f json');
    await new Promise((resolve) => setTimeout(resolve, 1500));
    assert.equal(reads(), 1);

    const touched = ['app.json', 'modules/Sales.json'].map((name) => join(refreshProject.folder, 'mprcontents', name));
    for (let i = 0; i < 4; i++) for (const file of touched) if (existsSync(file)) utimesSync(file, new Date(), new Date());
    await eventually(() => reads() === 2, { timeout: 8000 });
    await new Promise((resolve) => setTimeout(resolve, 2000));
    assert.equal(reads(), 2, 'one read for the burst');

    await app.run(() => window.__qapWorkbench.vscode.workspace.getConfiguration('qap').update('refreshOnSave', false));
    for (const file of touched) if (existsSync(file)) utimesSync(file, new Date(), new Date());
    await new Promise((resolve) => setTimeout(resolve, 2500));
    assert.equal(reads(), 2, 'no read with refreshOnSave off');
  },
);

const failingProject = projectCopy();
appTest(
  'a failed read shows in the view\'s status line',
  {
    args: [failingProject.folder],
    env: { QAP_SAMPLE_FAIL_COMMAND: 'security', QAP_SAMPLE_FAIL_STDERR: 'error: the model is locked by Studio Pro' },
  },
  async (app) => {
    await waitForWorkbench(app);
    await startCommand(app, 'qap.openSecurity', failingProject.mpr);
    const status = await eventually(async () => {
      const seen = await viewStatus(app, 'Security');
      return seen?.error && seen;
    }, { timeout: 15000 });
    assert.deepEqual(status, { title: 'Security', hidden: false, text: 'the model is locked by Studio Pro', error: true });
    await saveScreenshot(app, 'view-panels-failure');
  },
);

/** Inside the view's frame: records every message that reaches it. */
async function recordMessages(app, pageTitle, frameIndex = 0) {
  const frames = await app.driver.findElements({ css: 'iframe.webview' });
  await app.driver.switchTo().frame(frames[frameIndex]);
  try {
    assert.equal(await app.driver.executeScript(() => document.title), pageTitle);
    await app.driver.executeScript(() => {
      window.__seen = [];
      window.addEventListener('message', (event) => window.__seen.push(event.data));
    });
  } finally {
    await app.driver.switchTo().defaultContent();
  }
}
async function recordedMessages(app, frameIndex = 0) {
  const frames = await app.driver.findElements({ css: 'iframe.webview' });
  await app.driver.switchTo().frame(frames[frameIndex]);
  try {
    return await app.driver.executeScript(() => window.__seen);
  } finally {
    await app.driver.switchTo().defaultContent();
  }
}

const annotateProject = projectCopy();
appTest(
  'an annotation added through the context-menu command is written and the overlays are posted again',
  { args: [annotateProject.folder], env: { QAP_SAMPLE_LOG: annotateProject.log, QAP_SAMPLE_AUTHOR: 'tester' }, timeout: 120000 },
  async (app) => {
    await waitForWorkbench(app);
    await startCommand(app, 'qap.openDomainModel', annotateProject.mpr);
    await viewHasData(app, 'Domain model', annotateProject.log, 'dm -f json');
    await eventually(() => count(annotateProject.log, 'annotation list --no-resolve -f json') === 1);
    await recordMessages(app, 'Domain model');
    const folder = join(annotateProject.folder, '.qap', 'annotations');
    const annotationFiles = () => Object.fromEntries(readdirSync(folder).map((name) => [name, readFileSync(join(folder, name), 'utf8')]));
    const before = annotationFiles();
    assert.equal(before['S-104.json'], undefined);

    // The context object a right click on the Order entity gives the command.
    await app.run(() => {
      void window.__qapWorkbench.executeCommand('qap.menu.annotate', {
        webviewSection: 'entity',
        preventDefaultContextMenuItems: true,
        qapName: 'Sales.Order',
        qapRef: 'entity:Sales.Order',
        qapKind: 'entity',
        qapRefName: 'Sales.Order',
        qapModule: 'Sales',
      });
      return true;
    });
    await eventually(() => quickShown(app));
    assert.equal(await app.run(() => document.querySelector('.quick-input-title .title').textContent), 'Annotation on Sales.Order');
    await app.driver.actions().sendKeys('Totals are computed twice', Key.ENTER).perform();
    await eventually(async () => (await app.run(() => document.querySelector('.quick-input-box')?.placeholder)) === 'Which story is it about?');
    await choose(app, 'S-104', 'S-104');
    await eventually(async () => (await app.run(() => document.querySelector('.quick-input-box')?.placeholder)) === 'A tag, to find it again');
    await choose(app, 'REVIEW', 'REVIEW');

    // An annotation for a story goes into that story's file.
    await eventually(async () => (await statusBarText(app)).includes('Added annotation A7 to .qap/annotations/S-104.json'));
    assert.deepEqual(annotationFiles(), { ...before, 'S-104.json': annotationFiles()['S-104.json'] });
    assert.ok(annotationFiles()['S-104.json'].includes('Totals are computed twice'));
    assert.ok(loggedLines(annotateProject.log).includes('annotation add entity:Sales.Order Totals are computed twice --story S-104 --tag REVIEW -f json'));
    // The first message that carries the new annotation: an empty list would count as found.
    const overlays = await eventually(async () =>
      (await recordedMessages(app)).find((message) => message.type === 'overlays' && message.overlays.annotations.some((note) => note.text === 'Totals are computed twice')),
    );
    assert.deepEqual(overlays.overlays.show, { plans: true, annotations: true });
  },
);

const copyProject = projectCopy();
appTest(
  '"Copy Reference" from a right click in a view copies the reference with its hint escaped',
  { args: [copyProject.folder], env: { QAP_SAMPLE_LOG: copyProject.log } },
  async (app) => {
    await waitForWorkbench(app);
    await startCommand(app, 'qap.openMicroflow', copyProject.mpr, 'Sales.ACT_Order_Submit');
    await viewHasData(app, 'Flow', copyProject.log, 'mf Sales.ACT_Order_Submit -f json');
    // A step element as the flow view marks it for its menu.
    const frame = await app.driver.findElement({ css: 'iframe.webview' });
    await app.driver.switchTo().frame(frame);
    const step = await app.driver.executeScript(() => {
      const element = document.createElement('div');
      element.id = 'probe-step';
      element.textContent = 'Has order lines?';
      element.style.cssText = 'position: fixed; left: 200px; top: 200px; width: 120px; height: 40px; z-index: 100; background: #333';
      element.setAttribute(
        'data-vscode-context',
        JSON.stringify({
          webviewSection: 'step',
          preventDefaultContextMenuItems: true,
          qapName: 'Has order lines?',
          qapRef: 'step:Sales.ACT_Order_Submit#d1 "Say \\"hi\\" \\\\ now"',
          qapKind: 'step',
          qapRefName: 'Sales.ACT_Order_Submit',
          qapStep: 'd1',
          qapHint: 'Say "hi" \\ now',
        }),
      );
      document.body.append(element);
      return element;
    });
    await app.driver.actions().contextClick(step).perform();
    await app.driver.switchTo().defaultContent();
    const entry = await eventually(() =>
      app.driver.executeScript(() => [...document.querySelectorAll('.context-menu .label')].find((label) => label.textContent === 'Copy Reference')),
    );
    await saveScreenshot(app, 'view-panels-step-menu');
    await entry.click();
    const expected = 'step:Sales.ACT_Order_Submit#d1 "Say \\"hi\\" \\\\ now"';
    await eventually(async () => (await statusBarText(app)).includes(`Copied ${expected}`));
    const clipboard = await run(join(buildDir, 'test-helper', 'read-clipboard'), [], { env: { ...process.env, DISPLAY: app.display } });
    assert.equal(clipboard.stdout, expected);
  },
);
