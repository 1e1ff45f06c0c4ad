// The project services in the real application with the sample qap: the App Explorer and its
// search, the error rows of a missing korvane, and the Mendix Portal account, tree and fix prompt.
// Every test works on a fresh copy of the sample project, so nothing writes into the repository.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, utimesSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { Key } from 'selenium-webdriver';
import { appTest, eventually, saveScreenshot } from '../harness/app-test.mjs';
import { buildDir } from '../harness/paths.mjs';
import { loggedRuns, projectCopy } from '../harness/views.mjs';

const run = promisify(execFile);
const TOKEN = 'sample-token-0123456789abcdef';

const argsOf = (entry) => entry.args;

/** The rows of one tree view, as the user sees them. */
const treeRows = (app, title) =>
  app.run((title) => {
    const pane = [...document.querySelectorAll('section.pane')].find((p) => p.querySelector('h3').textContent === title);
    return [...pane.querySelectorAll('.tree-row')].map((row) => ({
      label: row.querySelector('.row-label').textContent,
      description: row.querySelector('.row-description')?.textContent,
      level: Number(row.getAttribute('aria-level')),
      expanded: row.getAttribute('aria-expanded'),
      icon: [...(row.querySelector('.row-icon .codicon')?.classList ?? [])].find((c) => c.startsWith('codicon-') && c !== 'codicon'),
      title: row.title,
    }));
  }, title);

const labels = async (app, title) => (await treeRows(app, title)).map((row) => row.label);

/** A row element of a tree view, for real clicks. */
const rowElement = (app, title, label, part = '') =>
  app.driver.executeScript(
    (title, label, part) => {
      const pane = [...document.querySelectorAll('section.pane')].find((p) => p.querySelector('h3').textContent === title);
      const row = [...pane.querySelectorAll('.tree-row')].find((r) => r.querySelector('.row-label').textContent === label);
      return part ? row.querySelector(part) : row;
    },
    title,
    label,
    part,
  );

const notifications = (app) =>
  app.run(() => [...document.querySelectorAll('.notification:not(.closing)')].map((n) => [n.classList[1], n.querySelector('.notification-message').textContent]));

const quickRows = (app) =>
  app.run(() =>
    [...document.querySelectorAll('.quick-input-widget .quick-input-row')].map((row) => ({
      label: row.querySelector('.label').textContent.trim(),
      icon: [...(row.querySelector('.label .codicon')?.classList ?? [])].find((c) => c.startsWith('codicon-') && c !== 'codicon'),
      description: row.querySelector('.description')?.textContent,
    })),
  );

async function waitForExplorer(app) {
  await eventually(async () => (await labels(app, 'App Explorer')).includes('Sales'), { timeout: 20000 });
}

const explorerProject = projectCopy();
appTest(
  'the App Explorer shows the sample modules and keeps open folders open across a refresh and a save',
  { args: [explorerProject.folder], env: { QAP_SAMPLE_LOG: explorerProject.log } },
  async (app) => {
    await waitForExplorer(app);
    const roots = await treeRows(app, 'App Explorer');
    assert.deepEqual(
      roots.map((row) => [row.label, row.icon]),
      [
        ['App security', 'codicon-shield'],
        ['Sales', 'codicon-package'],
        ['Customers', 'codicon-package'],
        ['Inventory', 'codicon-package'],
        ['Reporting', 'codicon-package'],
        ['Marketplace modules', 'codicon-library'],
        ['System', 'codicon-package'],
      ],
    );

    await (await rowElement(app, 'App Explorer', 'Sales', '.twistie')).click();
    await eventually(async () => (await labels(app, 'App Explorer')).includes('Orders'));
    const sales = (await treeRows(app, 'App Explorer')).filter((row) => row.level === 2).map((row) => row.label);
    assert.deepEqual(sales.slice(0, 6), ['Security', 'Domain model', 'API', 'Invoices', 'Layouts', 'Orders']);
    const domainModel = (await treeRows(app, 'App Explorer')).find((row) => row.label === 'Domain model');
    assert.deepEqual([domainModel.icon, domainModel.title], ['codicon-type-hierarchy', 'Domain model Sales']);

    await (await rowElement(app, 'App Explorer', 'Orders', '.twistie')).click();
    await eventually(async () => (await labels(app, 'App Explorer')).includes('ACT_Order_Cancel'));
    const flow = (await treeRows(app, 'App Explorer')).find((row) => row.label === 'ACT_Order_Cancel');
    assert.deepEqual([flow.level, flow.icon, flow.title], [3, 'codicon-server-process', 'Microflow Sales.ACT_Order_Cancel']);
    await saveScreenshot(app, 'app-explorer');

    const treeReads = () => loggedRuns(explorerProject.log).filter((entry) => argsOf(entry)?.[0] === 'tree').length;
    const before = treeReads();
    await app.run(() => window.__qapWorkbench.executeCommand('qap.refreshExplorer'));
    await eventually(() => treeReads() > before);
    await eventually(async () => (await labels(app, 'App Explorer')).includes('ACT_Order_Cancel'));

    // Studio Pro saving: a burst of changes under mprcontents reads the tree again once, a second later.
    const afterRefresh = treeReads();
    const touched = join(explorerProject.folder, 'mprcontents', 'app.json');
    for (let i = 0; i < 3; i++) utimesSync(touched, new Date(), new Date());
    await eventually(() => treeReads() === afterRefresh + 1, { timeout: 8000 });
    await new Promise((resolve) => setTimeout(resolve, 1500));
    assert.equal(treeReads(), afterRefresh + 1);
    assert.ok((await labels(app, 'App Explorer')).includes('ACT_Order_Cancel'));

    await (await rowElement(app, 'App Explorer', 'Orders', '.twistie')).click();
    await eventually(async () => !(await labels(app, 'App Explorer')).includes('ACT_Order_Cancel'));
    assert.ok((await labels(app, 'App Explorer')).includes('Orders'));

    // The header's run-the-app menu says where the app is run.
    const appMenu = await app.driver.executeScript(() =>
      [...document.querySelectorAll('section.pane .pane-header .actions *')].find((action) => action.title === 'App: Run, Stop, Open…'),
    );
    await app.driver.executeScript((element) => element.click(), appMenu);
    await eventually(async () =>
      (await notifications(app)).some(
        ([kind, text]) =>
          kind === 'info' &&
          text === 'Running the app is in the Korvane Companion extension for VS Code. Run it from Studio Pro, or open the project in VS Code.',
      ),
    );
  },
);

const searchProject = projectCopy();
appTest('Ctrl+T finds an entity and a microflow and opens the one chosen', { args: [searchProject.folder] }, async (app) => {
  await waitForExplorer(app);
  // Takes the place of the flow panel, to see what the search hands the command.
  await app.run(() => {
    window.__qapWorkbench.registerCommand('qap.openMicroflow', (...args) => {
      window.openedWith = [args[0].fsPath, ...args.slice(1)];
    });
  });
  await app.driver.actions().keyDown(Key.CONTROL).sendKeys('t').keyUp(Key.CONTROL).perform();
  await eventually(() => app.run(() => !!document.querySelector('.quick-input-widget')));
  assert.equal(
    await app.run(() => document.querySelector('.quick-input-box').placeholder),
    'Search the App Explorer: entities, microflows, pages and more',
  );
  // Only the rows in view are drawn; the list's size is told on each of them.
  await eventually(() => app.run(() => Number(document.querySelector('.quick-input-row')?.getAttribute('aria-setsize')) > 100));

  await app.driver.actions().sendKeys('CancelRequest').perform();
  await eventually(async () => (await quickRows(app)).some((row) => row.label === 'CancelRequest'));
  const rows = await quickRows(app);
  assert.deepEqual(
    rows.filter((row) => row.label === 'CancelRequest'),
    [{ label: 'CancelRequest', icon: 'codicon-symbol-class', description: 'Entity · Sales' }],
  );

  await app.run(() => {
    const input = document.querySelector('.quick-input-box');
    input.value = '';
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await app.driver.actions().sendKeys('ACT_Order_Cancel').perform();
  await eventually(async () => (await quickRows(app))[0]?.label === 'ACT_Order_Cancel');
  assert.deepEqual((await quickRows(app))[0], { label: 'ACT_Order_Cancel', icon: 'codicon-server-process', description: 'Microflow · Sales/Orders' });
  await saveScreenshot(app, 'search-app-explorer');
  await app.driver.actions().sendKeys(Key.ENTER).perform();
  await eventually(() => app.run(() => !document.querySelector('.quick-input-widget')));
  assert.deepEqual(await eventually(() => app.run(() => window.openedWith)), [searchProject.mpr, 'Sales.ACT_Order_Cancel', 'microflow']);
});

const noKorvaneProject = projectCopy();
appTest(
  'a missing korvane shows the error rows with "How to install korvane"',
  { args: [noKorvaneProject.folder], env: { QAP_SAMPLE_NO_KORVANE: '1' } },
  async (app) => {
    await eventually(async () => (await labels(app, 'App Explorer')).includes('Try again'), { timeout: 20000 });
    const rows = await treeRows(app, 'App Explorer');
    assert.deepEqual(
      rows.map((row) => [row.label, row.level, row.icon]),
      [
        ['Could not read the project', 1, 'codicon-error'],
        ['korvane was not found.', 2, null],
        ['Install it and put it on your PATH as korvane.exe, then restart VS Code.', 2, null],
        ['Or set "qap.korvanePath" in the settings and choose Refresh.', 2, null],
        ['How to install korvane', 1, 'codicon-link-external'],
        ['Try again', 1, 'codicon-refresh'],
      ],
    );
    assert.equal(rows[0].expanded, 'true');
    await saveScreenshot(app, 'app-explorer-korvane-missing');
  },
);

const portalTitle = 'Mendix Portal';
const welcomeText = (app) =>
  app.run((title) => {
    const pane = [...document.querySelectorAll('section.pane')].find((p) => p.querySelector('h3').textContent === title);
    return pane.querySelector('.welcome')?.textContent ?? '';
  }, portalTitle);
const portalBadge = (app) =>
  app.run((title) => {
    const pane = [...document.querySelectorAll('section.pane')].find((p) => p.querySelector('h3').textContent === title);
    const badge = pane.querySelector('.count-badge');
    return badge.hidden ? null : { text: badge.textContent, title: badge.title };
  }, portalTitle);

const portalProject = projectCopy();
appTest(
  'logging in through the input box shows the Portal tree and its badge; logging out through the modal hides them',
  { args: [portalProject.folder], env: { QAP_SAMPLE_LOG: portalProject.log } },
  async (app) => {
    await eventually(async () => (await welcomeText(app)).startsWith('Log in to the Mendix Portal to see the stories'), { timeout: 20000 });
    const logInButton = await app.driver.executeScript((title) => {
      const pane = [...document.querySelectorAll('section.pane')].find((p) => p.querySelector('h3').textContent === title);
      return [...pane.querySelectorAll('.welcome button')].find((b) => b.textContent === 'Log In');
    }, portalTitle);
    await logInButton.click();
    await eventually(() => app.run(() => !!document.querySelector('.quick-input-widget')));
    assert.deepEqual(
      await app.run(() => ({
        title: document.querySelector('.quick-input-title .title').textContent,
        type: document.querySelector('.quick-input-box').type,
        placeholder: document.querySelector('.quick-input-box').placeholder,
        message: document.querySelector('.quick-input-message').textContent,
      })),
      {
        title: 'Log in to the Mendix Portal',
        type: 'password',
        placeholder: 'Personal access token',
        message: 'Paste a personal access token with the scopes mx:epics:read, mx:epics:write, mx:feedback:read, mx:feedback:write.',
      },
    );

    await app.driver.actions().sendKeys('two words').perform();
    await eventually(() => app.run(() => document.querySelector('.quick-input-message.error')?.textContent === 'A token is one word, without spaces.'));
    await app.driver.actions().sendKeys(Key.ENTER).perform();
    assert.equal(await app.run(() => !!document.querySelector('.quick-input-widget')), true);

    await app.run(() => {
      const input = document.querySelector('.quick-input-box');
      input.value = '';
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await app.driver.actions().sendKeys(`  ${TOKEN} `, Key.ENTER).perform();
    await eventually(() => app.run(() => !document.querySelector('.quick-input-widget')));
    const message = await eventually(async () => (await notifications(app)).find(([, text]) => text.startsWith('Logged in to the Mendix Portal.')));
    assert.equal(message[0], 'info');
    assert.match(message[1], /Epics: the token works Feedback: the token works$/);

    await eventually(async () => (await labels(app, portalTitle)).includes('Feedback'), { timeout: 20000 });
    const rows = await treeRows(app, portalTitle);
    assert.deepEqual(
      rows.filter((row) => row.level === 1).map((row) => row.label),
      ['Board', 'Active sprint', 'Next sprint', 'In refinement', 'Backlog', 'Epics', 'Feedback'],
    );
    assert.equal(rows.find((row) => row.label === 'Feedback').description, '5 open');
    assert.deepEqual(await eventually(() => portalBadge(app)), { text: '5', title: '5 open feedback items' });
    assert.equal(await app.run(() => document.querySelector('#activitybar .badge, #activitybar .activity-badge')?.textContent ?? null), '5');
    await saveScreenshot(app, 'portal-tree');

    const statusChecks = loggedRuns(portalProject.log).filter((entry) => entry.args[0] === 'login' && entry.args[1] === '--status');
    assert.ok(statusChecks.length >= 2);
    for (const check of statusChecks) assert.deepEqual(check.args, ['login', '--status']);
    assert.ok(!JSON.stringify(loggedRuns(portalProject.log)).includes(TOKEN), 'the token never reaches a command line');

    // Log out from the header's "more" menu, through the modal question.
    await app.run((title) => {
      const pane = [...document.querySelectorAll('section.pane')].find((p) => p.querySelector('h3').textContent === title);
      [...pane.querySelectorAll('.pane-header .actions .action-label, .pane-header .actions a, .pane-header .actions button')]
        .find((action) => action.title === 'Views and More Actions...')
        .click();
    }, portalTitle);
    const logOutEntry = await eventually(() =>
      app.driver.executeScript(() => [...document.querySelectorAll('.context-menu *')].find((e) => e.textContent === 'Log Out of Mendix Portal' && e.children.length === 0)),
    );
    await logOutEntry.click();
    await eventually(() => app.run(() => document.querySelector('.dialog .dialog-message')?.textContent === 'Log out of the Mendix Portal?'));
    assert.equal(
      await app.run(() => document.querySelector('.dialog .dialog-detail').textContent),
      'qap removes the personal access token from the password store of this computer. The token itself stays valid; revoke it in the Mendix Portal if you no longer need it.',
    );
    const logOut = await app.driver.executeScript(() => [...document.querySelectorAll('.dialog-buttons button')].find((b) => b.textContent === 'Log Out'));
    await logOut.click();
    await eventually(async () => (await notifications(app)).some(([kind, text]) => kind === 'info' && text.startsWith('Removed the personal access token')));
    await eventually(async () => (await welcomeText(app)).startsWith('Log in to the Mendix Portal to see the stories'));
    assert.equal(await portalBadge(app), null);
  },
);

const promptProject = projectCopy();
appTest(
  '"Copy Fix Prompt for AI" on a feedback row puts the prompt on the clipboard',
  { args: [promptProject.folder], env: { MENDIX_TOKEN: TOKEN } },
  async (app) => {
    const row = '#17 Cancel order does nothing';
    await eventually(async () => (await labels(app, portalTitle)).includes(row), { timeout: 20000 });
    const action = await rowElement(app, portalTitle, row, '.row-actions *[title="Copy Fix Prompt for AI"]');
    await app.driver.executeScript((element) => element.click(), action);
    await eventually(async () =>
      (await notifications(app)).some(
        ([kind, text]) => kind === 'info' && text === 'Copied a prompt for feedback item 17. Paste it into Claude Code to have it handled.',
      ),
    );
    const clipboard = await run(join(buildDir, 'test-helper', 'read-clipboard'), [], { env: { ...process.env, DISPLAY: app.display } });
    const prompt = clipboard.stdout;
    const folder = join(app.storage, 'globalStorage', 'feedback', createHash('sha256').update(promptProject.mpr).digest('hex').slice(0, 16));
    const lines = prompt.split('\n');
    assert.equal(lines[0], `A user of the Mendix app in ${promptProject.mpr} sent this feedback (item 17 in the Mendix Portal).`);
    assert.ok(lines.includes('Subject: Cancel order does nothing'));
    assert.ok(lines.includes(`Screenshot: ${join(folder, '3f6b2c1e-8a4d-4f0b-9c2e-1d7a5b6c8e01', 'feedback-17-screenshot.png')} (look at it)`), prompt);
    assert.ok(existsSync(join(folder, '3f6b2c1e-8a4d-4f0b-9c2e-1d7a5b6c8e01', 'feedback-17-screenshot.png')));
    assert.equal(lines.at(-1), 'Studio Pro must not have the project open while you change it. Finish with a short summary of what you changed.');
  },
);
