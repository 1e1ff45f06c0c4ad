// The module security and app security views in the real application with the sample qap:
// edit mode asks first; a document grant is written and survives a refresh; taking read from a
// shared rule asks with its roles named; a change qap refuses is undone in the view while the
// others queued with it are written; a demo user is added through its three dialogs; the lanes
// light up a user role. Every test works on a fresh copy of the sample project.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { Key } from 'selenium-webdriver';
import { appTest, eventually, saveScreenshot } from '../harness/app-test.mjs';
import { activeFrame, clickInView, eventuallyInView, inView, loggedLines, projectCopy, startCommand } from '../harness/views.mjs';
import { waitForWorkbench } from '../harness/workbench.mjs';

/** Points the mouse at the element that `find` gives inside the showing view. */
async function pointInView(app, find, ...args) {
  const frame = await activeFrame(app);
  await app.driver.switchTo().frame(frame);
  try {
    const target = await eventually(() => app.driver.executeScript(find, ...args));
    await app.driver.actions().move({ origin: target }).perform();
  } finally {
    await app.driver.switchTo().defaultContent();
  }
}

const dialog = (app) =>
  app.run(() => {
    const shown = document.querySelector('.dialog');
    return (
      shown && {
        message: shown.querySelector('.dialog-message')?.textContent,
        detail: shown.querySelector('.dialog-detail')?.textContent,
        buttons: [...shown.querySelectorAll('.dialog-buttons button')].map((button) => button.textContent),
      }
    );
  });
async function answer(app, label) {
  const button = await eventually(() =>
    app.driver.executeScript((label) => [...document.querySelectorAll('.dialog-buttons button')].find((b) => b.textContent === label), label),
  );
  await button.click();
  await eventually(async () => !(await dialog(app)));
}

/** Turns Edit on in the showing view, through its question. */
async function startEditing(app, question) {
  await clickInView(app, () => document.querySelector('#edit'));
  assert.equal((await eventually(() => dialog(app))).message, question);
  await answer(app, 'Start editing');
  await eventuallyInView(app, () => document.querySelector('#edit').getAttribute('aria-pressed') === 'true');
}

async function openSecurity(app, project) {
  await waitForWorkbench(app);
  await startCommand(app, 'qap.openSecurity', project.mpr);
  await eventuallyInView(app, () => document.querySelectorAll('.module-item').length > 0, { timeout: 20000 });
}

// Run inside the view (each is sent as its source, so it stands alone): a document row's check
// box for a role by the role's column (0 first), and its state.
const checkBox = (name, column) => [...document.querySelectorAll('tr.document-row')].find((row) => row.dataset.name === name)?.querySelectorAll('label.check')[column];
const cellState = (name, column) => {
  const row = [...document.querySelectorAll('tr.document-row')].find((each) => each.dataset.name === name);
  const box = row?.querySelectorAll('input[type=checkbox]')[column];
  return box && { checked: box.checked, disabled: box.disabled, pending: box.closest('td').classList.contains('pending') };
};

const editing = projectCopy();
appTest(
  'Edit asks first; a document grant is written and survives a refresh',
  { args: [editing.folder], env: { QAP_SAMPLE_LOG: editing.log }, timeout: 120000 },
  async (app) => {
    await openSecurity(app, editing);
    await clickInView(app, () => document.querySelector('#edit'));
    const asked = await eventually(() => dialog(app));
    assert.equal(asked.message, 'Edit access in OrderDesk.mpr?');
    assert.match(asked.detail, /^Each change you make is written straight to the project; there is no Save or Undo\./);
    assert.ok(asked.buttons.includes('Start editing'));
    await app.driver.actions().sendKeys(Key.ESCAPE).perform();
    await eventually(async () => !(await dialog(app)));
    assert.deepEqual(
      await inView(app, () => [document.querySelector('#edit').getAttribute('aria-pressed'), document.querySelector('#editing').hidden]),
      ['false', true],
    );
    assert.deepEqual(await inView(app, cellState, 'Sales.Order_NewEdit', 2), { checked: false, disabled: true, pending: false });

    await startEditing(app, 'Edit access in OrderDesk.mpr?');
    assert.equal(await inView(app, () => document.querySelector('#editing').hidden), false);
    await clickInView(app, checkBox, 'Sales.Order_NewEdit', 2);
    await eventually(() => loggedLines(editing.log).includes('security --grant Sales.Order_NewEdit Sales.Viewer'));
    await eventuallyInView(app, cellState, {}, 'Sales.Order_NewEdit', 2);
    await eventually(async () => !(await inView(app, cellState, 'Sales.Order_NewEdit', 2)).pending);
    assert.deepEqual(await inView(app, cellState, 'Sales.Order_NewEdit', 2), { checked: true, disabled: false, pending: false });
    const module = JSON.parse(readFileSync(join(editing.folder, 'mprcontents', 'modules', 'Sales.json'), 'utf8'));
    assert.ok(JSON.stringify(module).includes('Sales.Viewer'));

    const reads = loggedLines(editing.log).filter((line) => line === 'security').length;
    await clickInView(app, () => document.querySelector('#refresh'));
    await eventually(() => loggedLines(editing.log).filter((line) => line === 'security').length > reads);
    await eventuallyInView(app, () => document.querySelector('#status').hidden);
    assert.deepEqual(await inView(app, cellState, 'Sales.Order_NewEdit', 2), { checked: true, disabled: false, pending: false });
    await saveScreenshot(app, 'security-editing');
  },
);

const shared = projectCopy();
appTest(
  'taking read from a shared rule asks with its roles named, then removes the rule',
  { args: [shared.folder], env: { QAP_SAMPLE_LOG: shared.log }, timeout: 120000 },
  async (app) => {
    await openSecurity(app, shared);
    await startEditing(app, 'Edit access in OrderDesk.mpr?');
    await clickInView(app, () => document.querySelector('#show-entities'));
    await clickInView(app, () => [...document.querySelectorAll('.entity-item')].find((item) => item.dataset.entity === 'Sales.OrderAttachment'));
    await eventuallyInView(app, () => document.querySelector('.entity-detail h2')?.textContent === 'OrderAttachment');
    const readOfAdministrator = () => {
      const row = [...document.querySelectorAll('.entity-table tbody tr')].find((tr) => tr.querySelector('th')?.textContent === 'Read');
      return row.querySelectorAll('td')[0].querySelector('button.edit-cell');
    };
    const title = () => {
      const row = [...document.querySelectorAll('.entity-table tbody tr')].find((tr) => tr.querySelector('th')?.textContent === 'Read');
      return row.querySelectorAll('td')[0].querySelector('button.edit-cell').title;
    };
    assert.equal(await inView(app, title), 'Remove the access rule of Administrator; the rule is shared, so its other roles change too');
    await clickInView(app, readOfAdministrator);
    const asked = await eventually(() => dialog(app));
    assert.deepEqual(asked.message, 'Remove the access rule of Administrator?');
    assert.equal(asked.detail, 'This removes the access rule of Administrator, SalesRep on Sales.OrderAttachment.');
    await saveScreenshot(app, 'security-shared-rule');
    await answer(app, 'Change it');
    await eventually(() => loggedLines(shared.log).includes('security --revoke-entity Sales.OrderAttachment Sales.Administrator,Sales.SalesRep all'));
    await eventuallyInView(app, () => document.querySelector('.entity-detail p.dim')?.textContent === 'Sales.OrderAttachment · no access rules');
  },
);

const refused = projectCopy();
appTest(
  'a change that qap refuses is undone in the view with its message; the changes queued with it are written',
  {
    args: [refused.folder],
    env: {
      QAP_SAMPLE_LOG: refused.log,
      QAP_SAMPLE_FAIL_COMMAND: 'security --grant Sales.Order_NewEdit',
      QAP_SAMPLE_FAIL_STDERR: 'error: Sales.Order_NewEdit is open in Studio Pro',
      QAP_SAMPLE_DELAY_MS: '700',
      QAP_SAMPLE_ONLY: 'security --grant',
    },
    timeout: 120000,
  },
  async (app) => {
    await openSecurity(app, refused);
    await startEditing(app, 'Edit access in OrderDesk.mpr?');
    // Three quick clicks: the first is refused, the two after it wait for it in the queue.
    for (const [name, column] of [
      ['Sales.Order_NewEdit', 2],
      ['Sales.CancelRequest_Popup', 0],
      ['Sales.Invoice_Overview', 1],
    ]) {
      await clickInView(app, checkBox, name, column);
    }
    assert.deepEqual(await inView(app, cellState, 'Sales.Invoice_Overview', 1), { checked: true, disabled: true, pending: true });
    await eventuallyInView(
      app,
      () => document.querySelector('#status').textContent === 'Could not change access to Sales.Order_NewEdit: Sales.Order_NewEdit is open in Studio Pro',
      { timeout: 15000 },
    );
    await eventually(() => loggedLines(refused.log).includes('security --grant Sales.Invoice_Overview Sales.SalesRep'), { timeout: 15000 });
    assert.deepEqual(
      loggedLines(refused.log).filter((line) => line.startsWith('security --grant')),
      [
        'security --grant Sales.Order_NewEdit Sales.Viewer',
        'security --grant Sales.CancelRequest_Popup Sales.Administrator',
        'security --grant Sales.Invoice_Overview Sales.SalesRep',
      ],
    );
    await eventually(async () => !(await inView(app, cellState, 'Sales.Invoice_Overview', 1)).pending);
    const states = [];
    for (const [name, column] of [
      ['Sales.Order_NewEdit', 2],
      ['Sales.CancelRequest_Popup', 0],
      ['Sales.Invoice_Overview', 1],
    ]) {
      states.push(await inView(app, cellState, name, column));
    }
    assert.deepEqual(states, [
      { checked: false, disabled: false, pending: false },
      { checked: true, disabled: false, pending: false },
      { checked: true, disabled: false, pending: false },
    ]);
    await saveScreenshot(app, 'security-refused');
  },
);

const quickInput = (app) =>
  app.run(() => {
    const widget = document.querySelector('.quick-input-widget');
    const box = widget?.querySelector('.quick-input-box');
    return (
      widget && {
        title: widget.querySelector('.quick-input-title .title')?.textContent,
        type: box.type,
        value: box.value,
        rows: [...widget.querySelectorAll('.quick-input-row .label')].map((label) => label.textContent),
      }
    );
  });

const demo = projectCopy();
appTest(
  'a demo user is added through its three dialogs, its password on standard input only',
  { args: [demo.folder], env: { QAP_SAMPLE_LOG: demo.log }, timeout: 120000 },
  async (app) => {
    await waitForWorkbench(app);
    await startCommand(app, 'qap.openAppSecurity', demo.mpr);
    await eventuallyInView(app, () => document.querySelector('.app-matrix'), { timeout: 20000 });
    await startEditing(app, 'Edit the security of OrderDesk.mpr?');
    await clickInView(app, () => document.querySelector('#show-settings'));
    await clickInView(app, () => document.querySelector('.demo-users-head button'));

    assert.deepEqual(await eventually(() => quickInput(app)), { title: 'Add a demo user (1/3)', type: 'text', value: 'demo_', rows: [] });
    await app.driver.actions().sendKeys(Key.END, 'support').perform();
    await eventually(async () => (await quickInput(app)).value === 'demo_support');
    await app.driver.actions().sendKeys(Key.ENTER).perform();

    await eventually(async () => (await quickInput(app))?.title === 'Add demo_support (2/3): user roles');
    assert.deepEqual((await quickInput(app)).rows, ['Administrator', 'SalesRep', 'Warehouse', 'Manager', 'Guest', 'Support']);
    for (const label of ['Support', 'Guest']) {
      const box = await app.driver.executeScript(
        (label) => [...document.querySelectorAll('.quick-input-row')].find((row) => row.querySelector('.label').textContent === label).querySelector('input[type=checkbox]'),
        label,
      );
      await box.click();
    }
    await app.driver.actions().sendKeys(Key.ENTER).perform();

    const asked = await eventually(async () => {
      const shown = await quickInput(app);
      return shown?.title === 'Add demo_support (3/3): password' && shown;
    });
    assert.equal(asked.type, 'password');
    assert.equal(asked.value.length, 16);
    await app.driver.actions().sendKeys(Key.ENTER).perform();

    await eventually(() => loggedLines(demo.log).includes('demo-users --add demo_support --roles Guest,Support'));
    await eventuallyInView(app, () =>
      [...document.querySelectorAll('.demo-users tbody tr')].some((row) => row.textContent.startsWith('demo_supportGuest, Support')),
    { timeout: 15000 });
    assert.ok(!readFileSync(demo.log, 'utf8').includes(asked.value), 'the password is on no command line');
    assert.ok(!readFileSync(join(demo.folder, 'mprcontents', 'app.json'), 'utf8').includes(asked.value), 'only its hash is kept');
    await saveScreenshot(app, 'app-security-demo-user');
  },
);

const lanes = projectCopy();
appTest(
  'the lanes light up a user role and its module roles, and keep it lit when it is clicked',
  { args: [lanes.folder], env: { QAP_SAMPLE_LOG: lanes.log }, timeout: 120000 },
  async (app) => {
    await waitForWorkbench(app);
    await startCommand(app, 'qap.openAppSecurity', lanes.mpr);
    await eventuallyInView(app, () => document.querySelector('.app-matrix'), { timeout: 20000 });
    await clickInView(app, () => document.querySelector('#show-lanes'));
    const pill = (name) => [...document.querySelectorAll('g.lane-user text')].find((text) => text.textContent === name);
    await pointInView(app, pill, 'Warehouse');
    const lit = await eventuallyInView(app, () => {
      const svg = document.querySelector('#diagram');
      return (
        svg.classList.contains('lighting') && {
          rows: [...document.querySelectorAll('g.lane-row.lit')].map((row) => row.dataset.role),
          users: [...document.querySelectorAll('g.lane-user.lit text')].map((text) => text.textContent),
          links: document.querySelectorAll('path.lane-link.lit').length,
          footer: document.querySelector('#footer').textContent,
        }
      );
    });
    assert.deepEqual({ ...lit, footer: undefined }, { rows: ['Inventory.Clerk', 'Sales.Viewer'], users: ['Warehouse'], links: 2, footer: undefined });
    assert.match(lit.footer, /^Warehouse: 4 module roles in 4 modules, reaching \d+ pages?, .*\. Flows are microflows only\.$/);
    await clickInView(app, pill, 'Warehouse');
    await pointInView(app, () => document.querySelector('#lane-zoom'));
    await saveScreenshot(app, 'app-security-lanes-lit');
    assert.deepEqual(
      await inView(app, () => [document.querySelector('#diagram').classList.contains('lighting'), [...document.querySelectorAll('g.lane-user.lit text')].map((t) => t.textContent)]),
      [true, ['Warehouse']],
    );
  },
);
