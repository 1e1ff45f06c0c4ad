// The feedback view in the real application with the sample qap: the list and its filters, an
// item with its screenshot, a status typed through "Other…" that keeps the screenshot and is
// written to the Portal's data, texts holding markup shown as text, and attachments opened only
// inside the feedback files folder.
// Every test works on a fresh copy of the sample project, so nothing writes into the repository.
import assert from 'node:assert/strict';
import { chmodSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { appTest, eventually } from '../harness/app-test.mjs';
import { fakeLauncher } from '../harness/launcher.mjs';
import { sampleQapDir } from '../harness/paths.mjs';
import { clickInView, eventuallyInView, inView, loggedArgs, projectCopy, startCommand } from '../harness/views.mjs';
import { waitForWorkbench } from '../harness/workbench.mjs';

const TOKEN = 'sample-token-0123456789abcdef';
const ITEM_17 = '3f6b2c1e-8a4d-4f0b-9c2e-1d7a5b6c8e01';
const HOSTILE = '<img src=x onerror="window.ranFeedback = 1"><script>window.ranFeedback = 2</script>';

const scratch = mkdtempSync(join(tmpdir(), 'korvane-feedback-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));

const portalItems = (copy) => JSON.parse(readFileSync(join(copy.folder, 'portal', 'feedback.json'), 'utf8')).items;

/** Shown rows of the table, each as its cells' texts. */
const shownRows = () => [...document.querySelectorAll('#list tbody tr')].filter((row) => !row.hidden).map((row) => [...row.cells].map((cell) => cell.textContent));

/** The subject cell of the item's row, where a user clicks it. */
const subjectCell = (number) => [...document.querySelectorAll('#list tbody tr')].find((each) => each.cells[0].textContent === number)?.cells[1];
const clickRow = (app, number) => clickInView(app, subjectCell, number);

const screenshotLoaded = () => {
  const image = document.querySelector('#details .screenshot img');
  return !!image && image.complete && image.naturalWidth > 0 && image.getAttribute('src');
};

const hostileCopy = projectCopy();
{
  // An end user's feedback that holds markup in every text the view shows.
  const file = join(hostileCopy.folder, 'portal', 'feedback.json');
  const data = JSON.parse(readFileSync(file, 'utf8'));
  data.items.push({
    uuid: '0badf00d-0000-4000-8000-000000000666', displayId: 66, subject: HOSTILE, description: HOSTILE, status: 'Inbox',
    priority: { label: HOSTILE }, issueType: HOSTILE, tags: [{ label: HOSTILE }], pageName: HOSTILE,
    submitterDisplayName: HOSTILE, submitterEmail: HOSTILE, submissionDate: HOSTILE, files: [],
  });
  writeFileSync(file, JSON.stringify(data, null, 2));
}

appTest(
  'the feedback list filters, an item shows its screenshot, and a status set through "Other…" keeps it; markup stays text',
  { args: [hostileCopy.folder], env: { QAP_SAMPLE_LOG: hostileCopy.log, MENDIX_TOKEN: TOKEN }, timeout: 120000 },
  async (app) => {
    await waitForWorkbench(app);
    await startCommand(app, 'qap.openFeedback', hostileCopy.mpr);
    const rows = await eventuallyInView(app, () => document.querySelectorAll('#list tbody tr').length === 6 && document.querySelectorAll('#list tbody tr').length, { timeout: 20000 });
    assert.equal(rows, 6);
    assert.equal(await inView(app, () => document.getElementById('count').textContent), '6 items');

    // The hostile item: its texts are in the table as text, nothing of it became an element or ran.
    const hostile = await inView(app, () => {
      const tr = [...document.querySelectorAll('#list tbody tr')].find((each) => each.cells[0].textContent === '#66');
      return { subject: tr.cells[1].firstChild.textContent, elements: document.querySelectorAll('#list img, #list script').length, ran: window.ranFeedback ?? null };
    });
    assert.deepEqual(hostile, { subject: HOSTILE, elements: 0, ran: null });

    // The priority filter offers the priorities in their order; choosing one hides the others.
    const priorities = await inView(app, () => [...document.querySelectorAll('#priority-filter option')].map((option) => option.textContent));
    assert.deepEqual(priorities, ['Any priority', HOSTILE, 'Urgent', 'High', 'Medium', 'Low']);
    await inView(app, () => {
      const filter = document.getElementById('priority-filter');
      filter.value = 'Urgent';
      filter.dispatchEvent(new Event('change'));
    });
    assert.deepEqual(await inView(app, shownRows).then((shown) => shown.map((cells) => cells[0])), ['#18']);
    await inView(app, () => {
      const filter = document.getElementById('priority-filter');
      filter.value = '';
      filter.dispatchEvent(new Event('change'));
    });

    // The hostile item's details: all text.
    await clickRow(app, '#66');
    await eventuallyInView(app, () => document.querySelector('#details .screenshot') === null && document.querySelector('#details h2')?.textContent);
    const details = await inView(app, () => ({
      title: document.querySelector('#details h2').textContent,
      description: document.querySelector('#details .description').textContent,
      elements: document.querySelectorAll('#details img, #details script').length,
      ran: window.ranFeedback ?? null,
    }));
    assert.deepEqual(details, { title: `#66 ${HOSTILE}`, description: HOSTILE, elements: 0, ran: null });
    assert.equal(await app.run(() => window.ranFeedback ?? null), null, 'nothing ran in the workbench either');

    // Item 17 with its screenshot, fetched into the feedback files folder.
    await clickRow(app, '#17');
    const src = await eventuallyInView(app, screenshotLoaded, { timeout: 15000 });
    assert.ok(loggedArgs(hostileCopy.log).some((args) => args[0] === 'feedback' && args[1] === ITEM_17 && args[2] === '--files'));
    assert.deepEqual(await inView(app, () => [...document.querySelectorAll('#details .attachments button')].map((b) => b.textContent)), ['browser-console.txt']);

    // "Other…" and a status the list lacks.
    await inView(app, () => {
      const choice = document.querySelector('#details .inline-form select');
      choice.value = '';
      choice.dispatchEvent(new Event('change'));
    });
    await eventuallyInView(app, () => document.activeElement === document.querySelector('#details .inline-form input'));
    await app.driver.actions().sendKeys('Triage').perform();
    await clickInView(app, () => [...document.querySelectorAll('#details .inline-form button')].find((b) => b.textContent === 'Set status'));
    const note = await eventuallyInView(app, () => {
      const text = document.getElementById('status').textContent;
      return text.startsWith('#17 ') && text;
    }, { timeout: 15000 });
    assert.equal(note, '#17 Status set to Triage.');
    assert.equal(await eventuallyInView(app, screenshotLoaded), src, 'the screenshot stays');
    assert.equal(await inView(app, () => [...document.querySelectorAll('#list tbody tr')].find((each) => each.cells[0].textContent === '#17').cells[4].textContent), 'Triage');
    assert.equal(portalItems(hostileCopy).find((item) => item.uuid === ITEM_17).status, 'Triage');
    assert.ok(loggedArgs(hostileCopy.log).some((args) => args.slice(0, 4).join(' ') === `feedback ${ITEM_17} --set-status Triage`));

    // Closed too reads the closed items and the new status is offered by the filter.
    await clickInView(app, () => document.getElementById('closed'));
    await eventuallyInView(app, () => document.querySelectorAll('#list tbody tr').length === 7, { timeout: 15000 });
    const statuses = await inView(app, () => [...document.querySelectorAll('#status-filter option')].map((option) => option.textContent));
    assert.deepEqual(statuses, ['Any status', 'Closed', 'Inbox', 'Planned', 'Triage']);
    assert.ok(loggedArgs(hostileCopy.log).some((args) => args[0] === 'feedback' && args[1] === '--all'));
  },
);

/**
 * A qap that answers like the sample one, except that a fetched item's files also hold a path
 * that climbs out of the item's folder and a link that leads out of the data folder.
 */
function escapingQap(outside) {
  const folder = mkdtempSync(join(scratch, 'qap-'));
  const script = join(folder, 'qap');
  writeFileSync(
    script,
    `#!/usr/bin/env node
const { spawnSync } = require('node:child_process');
const { mkdirSync, symlinkSync, writeFileSync } = require('node:fs');
const args = process.argv.slice(2);
const run = spawnSync(${JSON.stringify(join(sampleQapDir, 'qap'))}, args, { input: require('node:fs').readFileSync(0) });
let out = run.stdout.toString();
const at = args.indexOf('--files');
if (run.status === 0 && args[0] === 'feedback' && at > 0) {
  const answer = JSON.parse(out);
  const own = args[at + 1] + '/' + answer.item.uuid;
  writeFileSync(args[at + 1] + '/../escape.txt', 'outside the item folder');
  try { symlinkSync(${JSON.stringify(outside)}, own + '/outside-link.txt'); } catch {}
  answer.item.files.push(own + '/../../escape.txt', own + '/outside-link.txt');
  out = JSON.stringify(answer);
}
process.stdout.write(out);
process.stderr.write(run.stderr);
process.exit(run.status ?? 1);
`,
  );
  chmodSync(script, 0o755);
  return folder;
}

const launcher = fakeLauncher(scratch);
const filesCopy = projectCopy();
const outsideFile = join(scratch, 'outside.txt');
writeFileSync(outsideFile, 'not one of the feedback files');

appTest(
  'an attachment opens only inside the feedback files folder: a ".." path and a link out are refused',
  {
    args: [filesCopy.folder],
    env: {
      ...launcher.env,
      QAP_SAMPLE_LOG: filesCopy.log,
      MENDIX_TOKEN: TOKEN,
      PATH: `${escapingQap(outsideFile)}:${sampleQapDir}:${process.env.PATH}`,
    },
    timeout: 120000,
  },
  async (app) => {
    await waitForWorkbench(app);
    await startCommand(app, 'qap.openFeedback', filesCopy.mpr, ITEM_17);
    const attachments = await eventuallyInView(app, () => {
      const names = [...document.querySelectorAll('#details .attachments button')].map((b) => b.textContent);
      return names.length === 3 && names;
    }, { timeout: 20000 });
    assert.deepEqual(attachments, ['browser-console.txt', 'escape.txt', 'outside-link.txt']);
    const clickAttachment = (name) => clickInView(app, (name) => [...document.querySelectorAll('#details .attachments button')].find((b) => b.textContent === name), name);

    await clickAttachment('escape.txt');
    await clickAttachment('outside-link.txt');
    const refusal = await eventually(() =>
      app.run(() => [...document.querySelectorAll('.notification.error .notification-message')].map((n) => n.textContent)[0]),
    );
    assert.equal(refusal, 'Only the files the app saved open from here.');
    assert.deepEqual(launcher.opened(), [], 'nothing outside was opened');

    await clickAttachment('browser-console.txt');
    const opened = await eventually(() => launcher.opened()[0]);
    assert.ok(opened.startsWith(join(app.storage, 'globalStorage', 'feedback')), opened);
    assert.ok(opened.endsWith(`/${ITEM_17}/browser-console.txt`), opened);
    assert.equal(launcher.opened().length, 1);
  },
);
