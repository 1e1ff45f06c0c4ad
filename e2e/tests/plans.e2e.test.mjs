// The plans view in the real application with the sample qap: the plans with their progress and
// checked references, a reference opening its diagram, a plan file edited on disk read again,
// and an incomplete plan archived after "Archive anyway".
// Every test works on a fresh copy of the sample project, so nothing writes into the repository.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { appTest, eventually } from '../harness/app-test.mjs';
import { clickInView, eventuallyInView, inView, loggedArgs, projectCopy, startCommand } from '../harness/views.mjs';
import { waitForWorkbench } from '../harness/workbench.mjs';

const checks = (log) => loggedArgs(log).filter((args) => args.slice(0, 3).join(' ') === 'plan list --check').length;

/** The list's rows: story, count and bar width, and whether the row is selected. */
const planRows = () =>
  [...document.querySelectorAll('.plan-row')].map((row) => [
    row.querySelector('strong').textContent,
    row.querySelector('.plan-count')?.textContent ?? null,
    row.querySelector('.plan-bar-done')?.style.width ?? null,
    row.classList.contains('selected'),
  ]);

const banner = () => document.querySelector('#document .banner')?.textContent;

const activeTab = (app) => app.run(() => document.querySelector('#tabs .tab.active .tab-label')?.textContent);

const editedCopy = projectCopy();
appTest(
  'the plans with their progress and references; a reference opens its diagram; a plan edited on disk is read again',
  { args: [editedCopy.folder], env: { QAP_SAMPLE_LOG: editedCopy.log }, timeout: 120000 },
  async (app) => {
    await waitForWorkbench(app);
    await startCommand(app, 'qap.verifyPlan', editedCopy.mpr);
    await eventuallyInView(app, () => document.querySelectorAll('.plan-row').length === 5, { timeout: 20000 });
    assert.deepEqual(await inView(app, planRows), [
      ['S-104', '✓ 4/4', '100%', false],
      ['S-107', '1/7', '14%', true],
      ['S-112', '1/3', '33%', false],
      ['S-115', '✓ 0/0', '100%', false],
      ['S-98', null, null, false],
    ]);
    const shown = await inView(app, () => ({
      name: document.getElementById('name').textContent,
      place: document.getElementById('place').textContent,
      banner: document.querySelector('#document .banner').textContent,
      archiveOpen: document.querySelector('.plan-archive').open,
      statuses: [...document.querySelectorAll('.verify-ref .verify-status')].map((status) => status.textContent),
      missing: [...document.querySelectorAll('.verify-ref.missing code')].map((code) => code.textContent),
    }));
    assert.equal(shown.name, 'S-107  Refunds for cancelled orders');
    assert.equal(shown.place, '.qap/plans/S-107.md · related: S-101, S-102');
    assert.equal(shown.banner, '1 of 7 items done.');
    assert.equal(shown.archiveOpen, false);
    assert.ok(shown.statuses.includes('missing') && shown.statuses.includes('ok'), shown.statuses.join(' '));
    assert.ok(shown.missing.includes('entity:Sales.Refund'), shown.missing.join(' '));

    // A resolved reference opens in its diagram.
    await clickInView(app, () => [...document.querySelectorAll('.verify-ref.resolved button')].find((b) => b.textContent === 'entity:Sales.CancelRequest'));
    await eventually(async () => (await activeTab(app)) === 'OrderDesk', { timeout: 15000 });
    const plansTab = await app.driver.executeScript(() => [...document.querySelectorAll('#tabs .tab')].find((tab) => tab.querySelector('.tab-label').textContent === 'Plans'));
    await plansTab.click();
    await eventually(async () => (await activeTab(app)) === 'Plans');

    // Ticking an item in the file: the view reads again and shows the new count.
    const before = checks(editedCopy.log);
    const file = join(editedCopy.folder, '.qap', 'plans', 'S-107.md');
    writeFileSync(file, readFileSync(file, 'utf8').replace('- [ ] Add [entity:Sales.Refund]', '- [x] Add [entity:Sales.Refund]'));
    const count = await eventuallyInView(app, () => document.querySelectorAll('.plan-count')[1]?.textContent === '2/7' && '2/7', { timeout: 15000 });
    assert.equal(count, '2/7');
    assert.equal(await inView(app, banner), '2 of 7 items done.');
    assert.equal(checks(editedCopy.log), before + 1, 'one read for the change');
  },
);

const archiveCopy = projectCopy();
appTest(
  'archiving a plan with items to do asks with "Archive anyway", archives with --force and shows it among the archived plans',
  { args: [archiveCopy.folder], env: { QAP_SAMPLE_LOG: archiveCopy.log }, timeout: 120000 },
  async (app) => {
    await waitForWorkbench(app);
    await startCommand(app, 'qap.verifyPlan', archiveCopy.mpr, 's-112');
    await eventuallyInView(app, () => document.querySelector('.plan-row.selected strong')?.textContent === 'S-112', { timeout: 20000 });
    assert.equal(await inView(app, () => document.getElementById('archive').title), 'Not every item is done: archiving needs confirmation');

    await clickInView(app, () => document.getElementById('archive'));
    await eventually(() => app.run(() => document.querySelector('.dialog .dialog-message')?.textContent === 'Archive the plan of S-112?'));
    assert.equal(
      await app.run(() => document.querySelector('.dialog .dialog-detail').textContent),
      'Not every item is done, so qap would refuse. Archive it anyway, with --force?',
    );
    const anyway = await app.driver.executeScript(() => [...document.querySelectorAll('.dialog-buttons button')].find((b) => b.textContent === 'Archive anyway'));
    await anyway.click();

    await eventuallyInView(app, () => document.querySelector('.plan-archive summary')?.textContent === 'Archived (2)', { timeout: 15000 });
    const after = await inView(app, () => ({
      selected: document.querySelector('.plan-row.selected strong').textContent,
      inArchive: !!document.querySelector('.plan-archive .plan-row.selected'),
      open: document.querySelector('.plan-archive').open,
      banner: document.querySelector('#document .banner').textContent,
      archiveHidden: document.getElementById('archive').hidden,
      links: document.querySelectorAll('#document button').length,
    }));
    assert.deepEqual(after, {
      selected: 'S-112',
      inArchive: true,
      open: true,
      banner: 'Archived. Its references are not looked up any more.',
      archiveHidden: true,
      links: 0,
    });
    assert.ok(loggedArgs(archiveCopy.log).some((args) => args.slice(0, 6).join(' ') === 'plan archive S-112 -f json --force'));
    assert.equal(existsSync(join(archiveCopy.folder, '.qap', 'plans', 'S-112.md')), false);
    assert.equal(existsSync(join(archiveCopy.folder, '.qap', 'plans', 'archive', 'S-112.md')), true);
  },
);
