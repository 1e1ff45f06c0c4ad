// "Search App Explorer" on a generated project of 6,020 entries: only the rows in view are drawn,
// yet every entry is reached by scrolling and by keys, typing filters, and Enter opens the one chosen.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Key } from 'selenium-webdriver';
import { appTest, eventually, saveScreenshot } from '../harness/app-test.mjs';
import { buildDir } from '../harness/paths.mjs';
import { drawnQuickRows as drawnRows, everyQuickRow } from '../harness/quick-input.mjs';

const scratch = mkdtempSync(join(tmpdir(), 'korvane-quick-input-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));
const project = join(scratch, 'large');
execFileSync(join(buildDir, 'sample', 'qap-make-project'), ['--out', project, '--entities', '2000', '--flows', '2000', '--pages', '2000', '--modules', '20'], {
  stdio: 'ignore',
});
const mpr = join(project, 'Large.mpr');

/** Every entry the search must offer, as label and description, from qap's own answers. */
function expectedEntries() {
  const qap = (...args) => JSON.parse(execFileSync(join(buildDir, 'sample', 'qap'), [...args, '-p', mpr], { maxBuffer: 1 << 28 }));
  // The kinds that open a view, with their labels.
  const kinds = {
    domainmodel: 'Domain model', entity: 'Entity', enumeration: 'Enumeration', microflow: 'Microflow', nanoflow: 'Nanoflow',
    page: 'Page', layout: 'Layout', snippet: 'Snippet', buildingblock: 'Building block', constant: 'Constant',
    javaaction: 'Java action', javascriptaction: 'JavaScript action', jsonstructure: 'JSON structure', importmapping: 'Import mapping',
    exportmapping: 'Export mapping', scheduledevent: 'Scheduled event', queue: 'Task queue', publishedrestservice: 'Published REST service',
  };
  const entries = new Set();
  const walk = (nodes, path) => {
    for (const node of nodes) {
      if (node.qualifiedName && kinds[node.type]) {
        const name = node.type === 'domainmodel' ? `${path.join('/')} domain model` : node.name;
        entries.add(`${name} | ${kinds[node.type]} · ${path.join('/')}`);
      }
      walk(node.children ?? [], node.type === 'domainmodel' ? path : [...path, node.name]);
    }
  };
  for (const module of qap('tree').modules) walk(module.children, [module.name]);
  for (const entity of qap('dm', '-f', 'json').entities) entries.add(`${entity.name} | Entity · ${entity.module}`);
  return entries;
}

// The project's 2,000 entities, 2,000 flows, 2,000 pages and 20 domain models, and whatever else
// the generator puts in it.
const expected = expectedEntries();

const activeRow = async (app) => (await drawnRows(app)).find((row) => row.active);

async function openSearch(app) {
  await eventually(async () => (await app.run(() => [...document.querySelectorAll('.tree-row .row-label')].map((l) => l.textContent))).includes('Module001'), {
    timeout: 30000,
  });
  await app.driver.actions().keyDown(Key.CONTROL).sendKeys('t').keyUp(Key.CONTROL).perform();
  await eventually(() => app.run(() => !!document.querySelector('.quick-input-widget .quick-input-row') && !document.querySelector('.quick-input-progress.busy')), {
    timeout: 30000,
  });
}

appTest('Search App Explorer on 6,020 entries draws only the rows in view, every entry reachable by scrolling', { args: [project], timeout: 180000 }, async (app) => {
  await openSearch(app);
  const first = await drawnRows(app);
  assert.ok(first.length < 40, `${first.length} rows in the DOM`);
  assert.equal(first[0].size, expected.size);
  assert.equal(first[0].active, true);
  await saveScreenshot(app, 'quick-input-6020');

  // A turn of the mouse wheel over the list scrolls it and draws the rows that came into view.
  const list = await app.driver.findElement({ css: '.quick-input-widget .quick-input-list' });
  await app.driver.actions().scroll(0, 0, 0, 300, list).perform();
  await eventually(async () => (await drawnRows(app))[0].position > 1);

  const every = await everyQuickRow(app);
  assert.deepEqual(every.map((row) => row.position), Array.from({ length: expected.size }, (_, i) => i + 1));
  assert.deepEqual(new Set(every.map((row) => `${row.label} | ${row.description}`)), expected);
});

appTest('Search App Explorer on 6,020 entries: keys reach both ends, typing filters, Enter opens the chosen one', { args: [project], timeout: 180000 }, async (app) => {
  await app.run(() => {
    window.__qapWorkbench.registerCommand('qap.openPage', (...args) => {
      window.openedWith = [args[0].fsPath, ...args.slice(1)];
    });
  });
  await openSearch(app);

  // ArrowUp from the first entry goes round to the last, which is scrolled into view.
  await app.driver.actions().sendKeys(Key.ARROW_UP).perform();
  const last = await eventually(() => activeRow(app));
  assert.equal(last.position, expected.size);
  await app.driver.actions().sendKeys(Key.ARROW_DOWN).perform();
  assert.equal((await eventually(() => activeRow(app))).position, 1);

  // A page at a time from the first entry to the last, each step drawn and active.
  let position = 1;
  while (position < expected.size) {
    let actions = app.driver.actions();
    for (let i = 0; i < 50; i++) actions = actions.sendKeys(Key.PAGE_DOWN);
    await actions.perform();
    const now = (await eventually(() => activeRow(app))).position;
    assert.ok(now > position, `PageDown moved from ${position} to ${now}`);
    position = now;
  }
  assert.equal(position, expected.size);
  await app.driver.actions().sendKeys(Key.PAGE_UP).perform();
  assert.ok((await eventually(() => activeRow(app))).position < expected.size);

  // Typing filters all entries; the one wanted is chosen by key among those left and opened.
  await app.driver.actions().sendKeys('page1999').perform();
  const filtered = await eventually(async () => {
    const rows = await drawnRows(app);
    return rows.some((row) => row.label === 'Page1999') && rows;
  });
  assert.ok(filtered[0].size < 2000, `${filtered[0].size} entries left`);
  assert.ok(filtered.every((row) => row.description.startsWith('Page · ')));
  const wanted = filtered.find((row) => row.label === 'Page1999');
  assert.equal(wanted.description, 'Page · Module019/Pages');
  let actions = app.driver.actions();
  for (let i = 1; i < wanted.position; i++) actions = actions.sendKeys(Key.ARROW_DOWN);
  await actions.perform();
  assert.equal((await eventually(() => activeRow(app))).label, 'Page1999');
  await app.driver.actions().sendKeys(Key.ENTER).perform();
  await eventually(() => app.run(() => !document.querySelector('.quick-input-widget')));
  assert.deepEqual(await eventually(() => app.run(() => window.openedWith)), [mpr, 'Module019.Page1999', 'page']);
});

appTest('the App Explorer on the same project draws only the rows in view of a long folder and opens the one clicked after scrolling', { args: [project], timeout: 120000 }, async (app) => {
  await app.run(() => {
    window.__qapWorkbench.registerCommand('qap.openMicroflow', (...args) => {
      window.openedWith = [args[0].fsPath, ...args.slice(1)];
    });
  });
  const explorerRows = () =>
    app.run(() =>
      [...document.querySelector('section.pane .tree').querySelectorAll('.tree-row')].map((row) => ({
        label: row.querySelector('.row-label').textContent,
        level: Number(row.getAttribute('aria-level')),
        position: Number(row.getAttribute('aria-posinset')),
        size: Number(row.getAttribute('aria-setsize')),
      })),
    );
  const twistie = (label) =>
    app.driver.executeScript(
      (label) => [...document.querySelectorAll('section.pane .tree-row')].find((row) => row.querySelector('.row-label').textContent === label)?.querySelector('.twistie'),
      label,
    );
  await eventually(async () => (await explorerRows(app)).some((row) => row.label === 'Module001'), { timeout: 30000 });
  await (await twistie('Module001')).click();
  await (await eventually(() => twistie('Flows'))).click();
  const flows = await eventually(async () => {
    const rows = await explorerRows(app);
    return rows.some((row) => row.level === 3) && rows;
  });
  assert.ok(flows.length < 45, `${flows.length} rows in the DOM`);
  assert.deepEqual(flows.find((row) => row.level === 3), { label: 'ACT_Flow0001', level: 3, position: 1, size: 100 });

  // The last flow of the folder comes into view when the tree is scrolled down to it.
  await app.driver.executeAsyncScript((done) => {
    document.querySelector('section.pane .tree').scrollTop = 100 * 22;
    requestAnimationFrame(() => setTimeout(done, 0));
  });
  const last = await eventually(async () => (await explorerRows(app)).find((row) => row.level === 3 && row.position === 100));
  assert.equal(last.label, 'ACT_Flow1981');
  const row = await app.driver.executeScript(() =>
    [...document.querySelectorAll('section.pane .tree-row')].find((element) => element.querySelector('.row-label').textContent === 'ACT_Flow1961'),
  );
  await row.click();
  assert.deepEqual(await eventually(() => app.run(() => window.openedWith)), [mpr, 'Module001.ACT_Flow1961', 'microflow']);
});
