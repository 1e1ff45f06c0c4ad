// The microflow and nanoflow view in the real application with the sample qap: a technical chain
// folded and unfolded with the picture held still, D and L, Fit below the bar, the Studio Pro
// layout, a called flow opened and Alt+Left back to the same selection and zoom, captions and
// expressions that hold markup shown as text, and a flow of 300 steps that says it is being laid
// out while the workbench keeps answering.
// Every test works on a fresh copy of the sample project.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Key } from 'selenium-webdriver';
import { appTest, eventually, saveScreenshot } from '../harness/app-test.mjs';
import { buildDir } from '../harness/paths.mjs';
import { waitForWorkbench } from '../harness/workbench.mjs';
import { eventuallyInView, inFrame, inView, loggedLines, projectCopy, startCommand } from '../harness/views.mjs';

/** Opens the flow and waits until the view shows it drawn, read without an error. */
async function openFlow(app, mpr, name) {
  await waitForWorkbench(app);
  await startCommand(app, 'qap.openMicroflow', mpr, name);
  await shows(app, name.slice(name.indexOf('.') + 1));
}

const shows = (app, name) =>
  eventuallyInView(
    app,
    (name) =>
      document.querySelector('#name')?.textContent === name &&
      document.querySelector('#status').hidden &&
      document.querySelector('#diagram g.box .body') &&
      !document.querySelector('#diagram').hasAttribute('aria-busy'),
    { timeout: 30000 },
    name,
  );

const box = (id) => `#diagram g.box[data-id="${id}"] .body`;
/** Clicks the middle of a box with the pointer, as the user does (its texts lie over its outline). */
const clickBox = (app, id) =>
  inFrame(app, async () => app.driver.actions().move({ origin: await app.driver.findElement({ css: box(id) }) }).click().perform());
const clickButton = (app, css) => inFrame(app, async () => (await app.driver.findElement({ css })).click());
/** Shows the whole flow, so that every box can be clicked. */
const fitAll = (app) => clickButton(app, '#fit');
const press = (app, ...keys) => inFrame(app, () => app.driver.actions().sendKeys(...keys).perform());
const pressed = (app, id) => inView(app, (id) => document.getElementById(id).getAttribute('aria-pressed'), id);
const boxIds = (app) => inView(app, () => [...document.querySelectorAll('#diagram g.box')].map((g) => g.dataset.id));

const chainProject = projectCopy();
appTest(
  'a technical chain shows "3 technical steps" and unfolds on a click; D switches to Details; L does nothing without a stored layout',
  { args: [chainProject.folder], env: { QAP_SAMPLE_LOG: chainProject.log }, timeout: 120000 },
  async (app) => {
    await openFlow(app, chainProject.mpr, 'Sales.SUB_Order_CalculateTotal');
    const chain = await inView(app, () => {
      const group = document.querySelector('#diagram g.box.technical[data-id="s2"]');
      return group && { title: group.querySelector('.title').textContent, tooltip: group.querySelector(':scope > title').textContent };
    });
    assert.deepEqual(chain, {
      title: '3 technical steps',
      tooltip: 'Click to show:\nLog the start of the calculation\nCreate $Total\nCreate $LineCount',
    });
    assert.equal(await inView(app, () => document.querySelector('#fold').hidden), true);
    assert.ok(!(await boxIds(app)).includes('s3'));

    const corner = () => inView(app, () => {
      const rect = document.querySelector('#diagram g.box[data-id="s2"] .body').getBoundingClientRect();
      return [Math.round(rect.left), Math.round(rect.top)];
    });
    const chainCorner = await corner();
    await clickBox(app, 's2');
    await eventuallyInView(app, () => ['s2', 's3', 's4'].every((id) => document.querySelector(`#diagram g.box[data-id="${id}"] .body`)) && !document.querySelector('#fold').hidden);
    // The picture stays put: the chain's first step is where the folded chain was.
    const [left, top] = await corner();
    assert.ok(Math.abs(left - chainCorner[0]) <= 1 && Math.abs(top - chainCorner[1]) <= 1, JSON.stringify([chainCorner, [left, top]]));
    assert.equal(await inView(app, () => document.querySelector('#diagram g.box[data-id="s3"]').classList.contains('technical')), false);

    await press(app, 'd');
    await eventuallyInView(app, () => document.querySelector('#details-mode').getAttribute('aria-pressed') === 'true' && document.querySelector('#diagram g.box.detailed[data-id="s3"] .row'));
    assert.equal(await inView(app, () => document.querySelector('#fold').hidden), true);
    // The merge of Details mode is a 16-unit dot.
    assert.equal(await inView(app, () => document.querySelector('#diagram g.box.merge[data-id="m1"] .body').getBBox().width), 16);
    await saveScreenshot(app, 'flow-details-mode');

    await press(app, 'l');
    assert.equal(await pressed(app, 'auto-layout'), 'true');
    assert.deepEqual(await inView(app, () => [document.querySelector('#studio-layout').disabled, document.querySelector('#studio-layout').title, document.querySelectorAll('.box.studio').length]), [true, 'This flow has no stored layout', 0]);
  },
);

const studioProject = projectCopy();
appTest(
  'L switches to the stored Studio Pro layout and back; D does nothing there',
  { args: [studioProject.folder], env: { QAP_SAMPLE_LOG: studioProject.log }, timeout: 120000 },
  async (app) => {
    await openFlow(app, studioProject.mpr, 'Sales.ACT_Order_Submit');
    await press(app, 'l');
    await eventuallyInView(app, () => document.querySelector('#diagram g.box.studio[data-id="d1"] .body'));
    const studio = await inView(app, () => ({
      modesHidden: document.querySelector('#modes').hidden,
      decision: document.querySelector('#diagram g.box[data-id="d1"] .body').getAttribute('d'),
      parameter: document.querySelector('#diagram g.box.parameter[data-id="parameter0"] .title')?.textContent,
      captions: document.querySelectorAll('#diagram g.box .label').length,
    }));
    // A diamond through the middles of the sides of its 60 × 60 place.
    assert.deepEqual(studio, { modesHidden: true, decision: 'M30,0L60,30L30,60L0,30Z', parameter: '$Order', captions: 0 });
    await press(app, 'd');
    assert.equal(await pressed(app, 'logic'), 'true');
    assert.equal(await inView(app, () => document.querySelectorAll('#diagram g.box.detailed').length), 0);
    assert.ok(!loggedLines(studioProject.log).some((line) => line.startsWith('mode')));

    await press(app, 'l');
    await eventuallyInView(app, () => !document.querySelector('.box.studio') && document.querySelector('#diagram g.box.technical') && !document.querySelector('#modes').hidden);
  },
);

const historyProject = projectCopy();
appTest(
  'opening a called flow and pressing Alt+Left comes back with the selection and the zoom',
  { args: [historyProject.folder], env: { QAP_SAMPLE_LOG: historyProject.log }, timeout: 120000 },
  async (app) => {
    await openFlow(app, historyProject.mpr, 'Sales.ACT_Order_Submit');
    await fitAll(app);
    // Fit keeps the bar's height and 20 more free above the flow.
    const [barBottom, highest] = await inView(app, () => [
      document.querySelector('#bar').getBoundingClientRect().bottom,
      Math.min(...[...document.querySelectorAll('#diagram g.box .body')].map((body) => body.getBoundingClientRect().top)),
    ]);
    assert.ok(highest >= barBottom + 19, JSON.stringify({ barBottom, highest }));
    await clickBox(app, 's6');
    await eventuallyInView(app, () => document.querySelector('#diagram g.box[data-id="s6"]').classList.contains('selected') && document.querySelector('#details h2').textContent === 'Calculate the total');
    await clickButton(app, '#zoom-in');
    const place = () => inView(app, () => {
      const rect = document.querySelector('#diagram g.box[data-id="s6"] .body').getBoundingClientRect();
      return [Math.round(rect.left), Math.round(rect.top), Math.round(rect.width)];
    });
    const before = await eventually(async () => {
      const first = await place();
      await new Promise((resolve) => setTimeout(resolve, 300));
      return JSON.stringify(first) === JSON.stringify(await place()) && first;
    });

    // The details' "Opens" link goes where the box's open button goes.
    await inFrame(app, async () => (await app.driver.findElement({ xpath: "//*[@id='details']//button[text()='Sales.SUB_Order_CalculateTotal']" })).click());
    await shows(app, 'SUB_Order_CalculateTotal');
    assert.ok(loggedLines(historyProject.log).includes('mf Sales.SUB_Order_CalculateTotal -f json'));
    assert.deepEqual(await inView(app, () => [document.querySelector('#back').hidden, document.querySelector('#back').title]), [false, 'Back to ACT_Order_Submit (Alt+Left)']);

    await inFrame(app, () => app.driver.actions().keyDown(Key.ALT).sendKeys(Key.ARROW_LEFT).keyUp(Key.ALT).perform());
    await shows(app, 'ACT_Order_Submit');
    await eventuallyInView(app, () => document.querySelector('#diagram g.box[data-id="s6"]').classList.contains('selected'));
    assert.deepEqual(await place(), before);
    assert.equal(await inView(app, () => document.querySelector('#details h2').textContent), 'Calculate the total');
    assert.equal(await inView(app, () => document.querySelector('#back').hidden), true);
  },
);

const markupProject = projectCopy();
appTest(
  'captions, values, labels and notes that hold markup are shown as text and never run',
  { args: [markupProject.folder], env: { QAP_SAMPLE_LOG: markupProject.log }, timeout: 120000 },
  async (app) => {
    await openFlow(app, markupProject.mpr, 'Reporting.ACT_Report_MailSummary');
    await press(app, 'd');
    await eventuallyInView(app, () => document.querySelector('#diagram g.box.detailed[data-id="s3"] .row'));
    await fitAll(app);
    await clickBox(app, 's3');
    await eventuallyInView(app, () => document.querySelector('#details h2')?.textContent === 'Build the <table> of the summary');
    const seen = await inView(app, () => ({
      title: document.title,
      elements: document.querySelectorAll('img, script:not([src]), b, i, table, p.injected, style:not(:empty)').length,
      boxes: [...document.querySelectorAll('#diagram g.box .title')].map((title) => [...title.children].map((line) => line.textContent).join(' ')).join(' | '),
      labels: [...document.querySelectorAll('#diagram .labels text')].map((label) => label.textContent),
      value: [...document.querySelectorAll('#details .attribute .value')].map((value) => value.textContent).join(' '),
      header: document.querySelector('#place').textContent,
      noteAnchor: getComputedStyle(document.querySelector('#diagram g.box.note .title')).textAnchor,
    }));
    assert.equal(seen.title, 'Flow');
    // A note's text starts at its left edge: the domain model's centred titles stay in their view.
    assert.equal(seen.noteAnchor, 'start');
    assert.equal(seen.elements, 0);
    assert.match(seen.boxes, /Sum the <b>revenue<\/b> of the month/);
    assert.match(seen.boxes, /Mail <script>alert\(1\)<\/script>/);
    assert.match(seen.boxes, /The body is HTML: <br> between the lines/);
    assert.ok(seen.labels.includes('<true>'));
    assert.match(seen.value, /'<img src=x onerror="document.title=\\'hacked\\'"><table>/);
  },
);

const largeFolder = mkdtempSync(join(tmpdir(), 'korvane-large-flow-'));
process.on('exit', () => rmSync(largeFolder, { recursive: true, force: true }));
appTest(
  'a flow of 300 steps says it is being laid out, keeps the workbench answering, and is drawn in full',
  { args: [largeFolder], timeout: 180000 },
  async (app) => {
    execFileSync(join(buildDir, 'sample', 'qap-make-project'), ['--out', largeFolder, '--entities', '100', '--large-page', '0', '--large-flow', '300']);
    await waitForWorkbench(app);
    await startCommand(app, 'qap.openMicroflow', join(largeFolder, 'Large.mpr'), 'Module001.ACT_Large_Flow');
    await eventuallyInView(app, () => document.querySelector('#status').textContent === 'Laying out the flow…', { timeout: 30000, interval: 20 });
    // While it lays out, the workbench opens its palette.
    await app.driver.actions().keyDown(Key.CONTROL).keyDown(Key.SHIFT).sendKeys('p').keyUp(Key.SHIFT).keyUp(Key.CONTROL).perform();
    await eventually(() => app.run(() => !!document.querySelector('.quick-input-widget:not([hidden])')));
    await app.driver.actions().sendKeys(Key.ESCAPE).perform();
    await shows(app, 'ACT_Large_Flow');
    // The boxes and lines in view come first, the rest a slice per frame: wait until all are in.
    const count = () => inView(app, () => ({
      boxes: document.querySelectorAll('#diagram g.box > .body').length,
      loops: document.querySelectorAll('#diagram g.box.container').length,
      errors: document.querySelectorAll('#diagram g.line.error').length,
    }));
    const drawn = await eventually(async () => {
      const first = await count();
      await new Promise((resolve) => setTimeout(resolve, 1000));
      return JSON.stringify(first) === JSON.stringify(await count()) && first.errors > 0 && first;
    }, { timeout: 30000 });
    assert.ok(drawn.boxes > 200, JSON.stringify(drawn));
    assert.ok(drawn.loops > 5 && drawn.errors > 10, JSON.stringify(drawn));
    await clickBox(app, 'start');
    await eventuallyInView(app, () => document.querySelector('#details h2')?.textContent === 'Start');
  },
);
