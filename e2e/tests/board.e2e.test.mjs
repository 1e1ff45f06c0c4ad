// The board view in the real application with the sample qap: a card dragged to another column
// writes its status and a failed write puts it back; opening the board at a Backlog story
// switches the level to Backlog; story texts holding markup are shown as text and never run.
// Every test works on a fresh copy of the sample project, so nothing writes into the repository.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { Key } from 'selenium-webdriver';
import { appTest, eventually } from '../harness/app-test.mjs';
import { waitForWorkbench } from '../harness/workbench.mjs';
import { windowGeometry } from '../harness/window.mjs';
import { activeFrame, eventuallyInView, inView, loggedLines, projectCopy, startCommand } from '../harness/views.mjs';

const TOKEN = 'sample-token-0123456789abcdef';
const run = promisify(execFile);

/** One xdotool pointer command on the app's display. */
const pointer = (app, ...args) => run('xdotool', args.map(String), { env: { ...process.env, DISPLAY: app.display } });

/** The story as the copy's Portal holds it now. */
const storedStory = (folder, id) => JSON.parse(readFileSync(join(folder, 'portal', 'stories.json'), 'utf8')).stories.find((story) => story.storyId === id);

/** Opens the board and waits until it shows its columns. */
async function openBoard(app, mpr, ...args) {
  await waitForWorkbench(app);
  await startCommand(app, 'qap.openBoard', mpr, ...args);
  await eventuallyInView(app, () => document.title === 'Board' && document.querySelectorAll('#board .column').length > 0, { timeout: 20000 });
}

/** The ids of the cards in each column, by status. */
const columns = (app) =>
  inView(app, () =>
    Object.fromEntries([...document.querySelectorAll('#board .column')].map((column) => [column.dataset.status, [...column.querySelectorAll('.card')].map((card) => card.dataset.id)])),
  );

/**
 * Drags one element of the showing view onto another with the X server's pointer, as a user's
 * mouse does. GTK runs the drag once it has begun and takes the pointer for it, so the pointer
 * events that WebDriver's actions make inside the web view start a drag but never move or drop it.
 */
async function dragInView(app, from, to) {
  const frame = await activeFrame(app);
  const frameBox = await app.driver.executeScript((element) => element.getBoundingClientRect().toJSON(), frame);
  const centres = await inView(
    app,
    (from, to) =>
      [from, to].map((selector) => {
        const box = document.querySelector(selector).getBoundingClientRect();
        return { x: box.left + box.width / 2, y: box.top + Math.min(box.height / 2, 40) };
      }),
    from,
    to,
  );
  const window = await windowGeometry(app);
  const [start, end] = centres.map(({ x, y }) => [Math.round(window.x + frameBox.left + x), Math.round(window.y + frameBox.top + y)]);
  await pointer(app, 'mousemove', ...start);
  await pointer(app, 'mousedown', 1);
  for (let step = 1; step <= 10; step++) {
    await pointer(app, 'mousemove', Math.round(start[0] + ((end[0] - start[0]) * step) / 10), Math.round(start[1] + ((end[1] - start[1]) * step) / 10));
    await new Promise((resolve) => setTimeout(resolve, 40));
  }
  await new Promise((resolve) => setTimeout(resolve, 150));
  await pointer(app, 'mouseup', 1);
}

const dragProject = projectCopy();
appTest(
  'dragging a card to another column writes its status; a failed write puts it back',
  {
    args: [dragProject.folder],
    env: { QAP_SAMPLE_LOG: dragProject.log, MENDIX_TOKEN: TOKEN, QAP_SAMPLE_FAIL_COMMAND: 'story S-104 --set-status', QAP_SAMPLE_FAIL_STDERR: 'error: the Portal refused the change' },
    timeout: 120000,
  },
  async (app) => {
    await openBoard(app, dragProject.mpr);
    const before = await columns(app);
    assert.ok(before['To do'].includes('S-102'));

    await dragInView(app, '.card[data-id="S-102"]', '.column[data-status="In review"]');
    await eventually(() => loggedLines(dragProject.log).includes('story S-102 --set-status In review'), { timeout: 15000 });
    await eventually(() => storedStory(dragProject.folder, 'S-102').status === 'In review', { timeout: 15000 });
    assert.ok((await columns(app))['In review'].includes('S-102'));
    await eventuallyInView(app, () => document.querySelector('#status').textContent.startsWith('S-102: '), { timeout: 10000 });

    await dragInView(app, '.card[data-id="S-104"]', '.column[data-status="To do"]');
    await eventuallyInView(app, () => document.querySelector('#status').textContent === 'S-104: the Portal refused the change', { timeout: 15000 });
    assert.ok((await columns(app)).Done.includes('S-104'), 'the card is back in its column');
    assert.ok(await inView(app, () => document.querySelector('#status').classList.contains('error')));
    assert.equal(storedStory(dragProject.folder, 'S-104').status, 'Done');
  },
);

const storyProject = projectCopy();
appTest(
  'opening the board at a Backlog story switches to Backlog and selects it; markup in its texts is shown as text and never runs',
  { args: [storyProject.folder], env: { QAP_SAMPLE_LOG: storyProject.log, MENDIX_TOKEN: TOKEN }, timeout: 120000 },
  async (app) => {
    const stored = storedStory(storyProject.folder, 'S-97');
    assert.match(stored.title, /<img/);
    await openBoard(app, storyProject.mpr, 'S-97');
    const seen = await eventuallyInView(
      app,
      () => {
        const card = document.querySelector('.card.selected');
        const description = document.querySelector('#details textarea');
        if (!card || !description || document.querySelector('#details .tasks p')?.textContent !== 'No tasks.') return undefined;
        return {
          level: document.querySelector('#levels .level[aria-pressed="true"]').dataset.level,
          card: card.dataset.id,
          cardTitle: card.querySelector('.card-title').textContent,
          heading: document.querySelector('#details h2').textContent,
          title: document.querySelector('#details input').value,
          description: description.value,
          pageTitle: document.title,
          parsed: document.querySelectorAll('main img, main script, main b, #details img, #details script').length,
        };
      },
      { timeout: 15000 },
    );
    assert.deepEqual(seen, {
      level: 'Backlog',
      card: 'S-97',
      cardTitle: stored.title,
      heading: 'Bug S-97',
      title: stored.title,
      description: stored.descriptionPlain,
      pageTitle: 'Board',
      parsed: 0,
    });
    assert.ok(loggedLines(storyProject.log).includes('story S-97'), 'the story is read with its tasks');
  },
);

/** Clicks the field and types into it, as a user does: typing into the element itself is refused in the sandboxed frame ("not focusable"). */
async function typeInto(driver, field, ...keys) {
  await field.click();
  await driver.actions().sendKeys(...keys).perform();
}

/** Runs `body` with the driver switched into the showing view's frame. */
async function inFrame(app, body) {
  const frame = await activeFrame(app);
  await app.driver.switchTo().frame(frame);
  try {
    return await body(app.driver);
  } finally {
    await app.driver.switchTo().defaultContent();
  }
}

const detailsButton = (driver, label) => driver.findElement({ xpath: `//aside[@id="details"]//button[normalize-space()="${label}"]` });

const formsProject = projectCopy();
appTest(
  'the details save what changed and add a task; a new story shows up selected; an epic is deleted once the user says so',
  { args: [formsProject.folder], env: { QAP_SAMPLE_LOG: formsProject.log, MENDIX_TOKEN: TOKEN }, timeout: 150000 },
  async (app) => {
    await openBoard(app, formsProject.mpr, 'S-102');
    await eventuallyInView(app, () => document.querySelector('#details .task-list'), { timeout: 15000 });
    await inFrame(app, async (driver) => {
      const title = await driver.findElement({ css: '#details input[type="text"]' });
      await title.clear();
      await typeInto(driver, title, 'Invoices ignore discounts');
      await detailsButton(driver, 'Save').click();
    });
    await eventually(() => storedStory(formsProject.folder, 'S-102').title === 'Invoices ignore discounts', { timeout: 15000 });
    assert.ok(loggedLines(formsProject.log).includes('story S-102 --set-title Invoices ignore discounts'), 'only the title is sent');
    await eventuallyInView(app, () => document.querySelector('.card[data-id="S-102"] .card-title').textContent === 'Invoices ignore discounts');

    await inFrame(app, async (driver) => {
      const task = await driver.findElement({ css: '#details .inline-form input' });
      await typeInto(driver, task, 'Test with SPRING10', Key.ENTER);
    });
    await eventually(() => storedStory(formsProject.folder, 'S-102').tasks.some((task) => task.title === 'Test with SPRING10'), { timeout: 15000 });
    await eventuallyInView(app, () => document.querySelector('.card[data-id="S-102"] .tasks-count')?.textContent === '2 tasks');

    await inFrame(app, async (driver) => {
      await driver.findElement({ css: '#new' }).click();
      await typeInto(driver, await driver.findElement({ css: '#details input[type="text"]' }), 'Print a packing slip');
      await detailsButton(driver, 'Create story').click();
    });
    const created = await eventuallyInView(
      app,
      () => document.querySelector('.card.selected')?.dataset.id === 'S-118' && { status: document.querySelector('#status').textContent, level: document.querySelector('#levels .level[aria-pressed="true"]').dataset.level },
      { timeout: 15000 },
    );
    assert.deepEqual(created, { status: 'Created S-118.', level: 'Active' });
    assert.equal(storedStory(formsProject.folder, 'S-118').storyLevel, 'Active');

    await startCommand(app, 'qap.openEpics', formsProject.mpr, 'E-4');
    await eventuallyInView(app, () => document.querySelector('#details h2')?.textContent === 'Supplier portal', { timeout: 15000 });
    await inFrame(app, async (driver) => detailsButton(driver, 'Delete…').click());
    const dialog = await eventually(() => app.run(() => document.querySelector('.dialog .dialog-message')?.textContent), { timeout: 10000 });
    assert.equal(dialog, 'Delete the epic Supplier portal?');
    await app.run(() => [...document.querySelectorAll('.dialog-buttons button')].find((button) => button.textContent === 'Delete').click());
    await eventuallyInView(app, () => document.querySelector('.epic-count')?.textContent === '3 epics' && document.querySelector('#details').hidden, { timeout: 15000 });
    assert.ok(loggedLines(formsProject.log).includes('epic E-4 --delete'));
  },
);
