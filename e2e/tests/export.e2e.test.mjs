// Export Diagram… and Copy Diagram as Image in the real application with the sample qap, from the
// palette and the context menu: the system's save chooser driven with xdotool, the SVG that lands
// where it was told (parsed, with every name as text and nothing that refers outside it), the PNG
// at twice the screen's scale, a cancel that writes nothing, a file replaced only after the
// chooser asked, and the PNG that Copy puts on the X clipboard; for the page structure, the
// domain model (zoomed in, with a selection, in both modes, and a large one that writes few texts
// out) and flows (with their icons, and one of 300 steps still being drawn). Each test works on a
// fresh copy of a project.
import assert from 'node:assert/strict';
import { execFile, execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { appTest, eventually } from '../harness/app-test.mjs';
import { buildDir } from '../harness/paths.mjs';
import { waitForWorkbench } from '../harness/workbench.mjs';
import { Key } from 'selenium-webdriver';
import { eventuallyInView, inFrame, inView, projectCopy, startCommand } from '../harness/views.mjs';

const run = promisify(execFile);
const CHOOSER = 'Export Diagram';

const exports = mkdtempSync(join(tmpdir(), 'korvane-export-'));
process.on('exit', () => rmSync(exports, { recursive: true, force: true }));
let folders = 0;
/** A new empty folder for one test's files. */
function folder() {
  const made = join(exports, `out-${++folders}`);
  mkdirSync(made);
  return made;
}

async function xdotool(app, ...args) {
  const { stdout } = await run('xdotool', args, { env: { ...process.env, DISPLAY: app.display } });
  return stdout.trim();
}

/** Waits for the save chooser and gives its window, focused. */
async function chooser(app) {
  const id = await eventually(() => xdotool(app, 'search', '--onlyvisible', '--name', CHOOSER).then((ids) => ids.split('\n')[0]), { timeout: 20000 });
  await xdotool(app, 'windowfocus', '--sync', id);
  return id;
}

/** Types the whole path into the chooser's name field (it takes a folder with the name) and saves. */
async function saveAs(app, path) {
  await chooser(app);
  await xdotool(app, 'key', '--clearmodifiers', 'ctrl+a');
  await xdotool(app, 'type', '--delay', '15', path);
  await xdotool(app, 'key', 'Return');
}

/** The name the chooser suggests, as its name field holds it. */
async function suggestedName(app) {
  await chooser(app);
  await xdotool(app, 'key', '--clearmodifiers', 'ctrl+a');
  await xdotool(app, 'key', '--clearmodifiers', 'ctrl+c');
  const { stdout } = await run(join(buildDir, 'test-helper', 'read-clipboard'), [], { env: { ...process.env, DISPLAY: app.display } });
  return stdout;
}

/** The width and height a PNG's header gives. */
function pngSize(bytes) {
  assert.equal(bytes.subarray(0, 8).toString('hex'), '89504e470d0a1a0a', 'a PNG signature');
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

/** The SVG parsed in the workbench page: its size, its texts, and what in it could run or load. */
function parsed(app, text) {
  return app.run((text) => {
    const file = new DOMParser().parseFromString(text, 'image/svg+xml');
    const root = file.documentElement;
    const all = [...file.querySelectorAll('*')];
    return {
      error: file.querySelector('parsererror')?.textContent ?? null,
      width: Number(root.getAttribute('width')),
      height: Number(root.getAttribute('height')),
      texts: [...file.querySelectorAll('text')].map((text) => text.textContent),
      // A text wrapped over lines, its lines joined by spaces.
      lines: [...file.querySelectorAll('text')].map((text) => (text.children.length ? [...text.children].map((line) => line.textContent).join(' ') : text.textContent)),
      // What a fading or a hidden label would leave: an element drawn at a fraction of its opacity.
      faint: all.filter((element) => Number(element.getAttribute('opacity') ?? 1) < 0.5).length,
      tags: [...new Set(all.map((element) => element.localName))].sort(),
      outside: all.flatMap((element) => [...element.attributes].filter((attribute) => /href|^on|^style$/i.test(attribute.name) || /url\((?!#)/.test(attribute.value)).map((attribute) => attribute.name)),
    };
  }, text);
}

/** Runs a command from the palette, as the user does: Ctrl+Shift+P, its name, Enter. */
async function fromPalette(app, label) {
  await app.driver.actions().keyDown(Key.CONTROL).keyDown(Key.SHIFT).sendKeys('p').keyUp(Key.SHIFT).keyUp(Key.CONTROL).perform();
  await eventually(() => app.run(() => !!document.querySelector('.quick-input-widget')));
  await app.driver.actions().sendKeys(label).perform();
  await eventually(() => app.run((label) => document.querySelector('.quick-input-widget .quick-input-row .label')?.textContent.trim() === label, label));
  await app.driver.actions().sendKeys(Key.ENTER).perform();
}

/** Right-clicks the element inside the showing view and takes the workbench's menu entry. */
async function fromContextMenu(app, css, label) {
  await inFrame(app, async () => app.driver.actions().contextClick(await app.driver.findElement({ css })).perform());
  const entry = await eventually(() => app.driver.executeScript((label) => [...document.querySelectorAll('.context-menu .label')].find((node) => node.textContent === label), label));
  await entry.click();
}

const notifications = (app) => app.run(() => [...document.querySelectorAll('.notification .notification-message')].map((node) => node.textContent));
const statusBar = (app) => app.run(() => document.querySelector('#statusbar').textContent);

// ---- The page structure view ---------------------------------------------------------------------

const pageProject = projectCopy();
{
  // A widget name and a caption that hold markup.
  const file = join(pageProject.folder, 'mprcontents', 'modules', 'Sales.json');
  const sales = JSON.parse(readFileSync(file, 'utf8'));
  const page = sales.pages.find((each) => each.name === 'Order_NewEdit');
  const find = (widgets) => widgets.flatMap((widget) => (widget.name === 'orderHeading' ? [widget] : find(widget.children ?? [])));
  const heading = find(page.widgets)[0];
  heading.name = '<b>heading</b>';
  heading.properties.caption = '<img src=x onerror="1">Order {1}';
  writeFileSync(file, JSON.stringify(sales, null, 2));
}

async function openPage(app, name) {
  await waitForWorkbench(app);
  await startCommand(app, 'qap.openPage', pageProject.mpr, name, 'page');
  await eventuallyInView(app, () => document.querySelector('#status').hidden && document.querySelectorAll('.widget').length > 3, { timeout: 20000 });
}

appTest('the page structure exports to SVG and PNG through the save chooser; cancel writes nothing', { args: [pageProject.folder], timeout: 150000 }, async (app) => {
  await openPage(app, 'Sales.Order_NewEdit');
  const out = folder();

  await fromPalette(app, 'QAP: Export Diagram…');
  assert.equal(await suggestedName(app), 'Order_NewEdit · OrderDesk.svg');
  await saveAs(app, join(out, 'page.svg'));
  const svgPath = join(out, 'page.svg');
  await eventually(() => existsSync(svgPath), { timeout: 20000 });
  const svg = parsed(app, readFileSync(svgPath, 'utf8'));
  const file = await svg;
  assert.equal(file.error, null);
  const shown = await inView(app, () => ({
    names: [...document.querySelectorAll('#structure .widget > .head .type')].map((type) => type.textContent),
    width: document.querySelector('#structure .content').scrollWidth,
  }));
  for (const type of shown.names) assert.ok(file.texts.includes(type), `${type} is in the SVG`);
  assert.ok(file.texts.includes('<b>heading</b>'), 'a name with markup stays text');
  assert.ok(file.texts.some((text) => text.startsWith('<img src=x')), 'a caption with markup stays text');
  assert.deepEqual(file.outside, []);
  assert.ok(!file.tags.includes('b') && !file.tags.includes('img') && !file.tags.includes('foreignObject'), file.tags.join(' '));
  assert.ok(file.width >= shown.width, 'the whole drawing, not only what the view shows');
  assert.ok((await statusBar(app)).includes(`Exported the diagram to ${svgPath}`));

  // The PNG at twice the screen's scale (1 here), by the name's extension.
  await startCommand(app, 'qap.exportDiagram');
  await saveAs(app, join(out, 'page.png'));
  const pngPath = join(out, 'page.png');
  await eventually(() => existsSync(pngPath), { timeout: 20000 });
  assert.deepEqual(pngSize(readFileSync(pngPath)), { width: Math.ceil(file.width * 2), height: Math.ceil(file.height * 2) });

  // Cancel: nothing is written, nothing is said.
  await startCommand(app, 'qap.exportDiagram');
  assert.equal(await suggestedName(app), 'Order_NewEdit · OrderDesk.png', 'the format chosen last');
  await xdotool(app, 'key', 'Escape');
  await eventually(async () => !(await xdotool(app, 'search', '--onlyvisible', '--name', CHOOSER).catch(() => '')));
  assert.deepEqual(readdirSync(out).sort(), ['page.png', 'page.svg']);
  assert.deepEqual(await notifications(app), []);
});

const visibleWindows = async (app) => (await xdotool(app, 'search', '--onlyvisible', '--name', '.*')).split('\n').length;

appTest('the chooser asks before it replaces a file; Copy puts the drawing on the X clipboard as a PNG', { args: [pageProject.folder], timeout: 150000 }, async (app) => {
  await openPage(app, 'Sales.Order_NewEdit');
  const out = folder();
  const path = join(out, 'kept.svg');
  writeFileSync(path, 'old');

  // Asked, and refused: the chooser stays, and then is cancelled; the file is as it was.
  await startCommand(app, 'qap.exportDiagram');
  await chooser(app);
  const before = await visibleWindows(app);
  await saveAs(app, path);
  await eventually(async () => (await visibleWindows(app)) > before, { timeout: 10000 });
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.equal(readFileSync(path, 'utf8'), 'old', 'nothing is written while the chooser asks');
  await xdotool(app, 'key', 'Escape');
  await chooser(app);
  await xdotool(app, 'key', 'Escape');
  await eventually(async () => !(await xdotool(app, 'search', '--onlyvisible', '--name', CHOOSER).catch(() => '')));
  assert.equal(readFileSync(path, 'utf8'), 'old');

  // Asked, and replaced.
  await startCommand(app, 'qap.exportDiagram');
  await saveAs(app, path);
  await eventually(async () => (await visibleWindows(app)) > before, { timeout: 10000 });
  await xdotool(app, 'key', 'Return');
  await eventually(() => readFileSync(path, 'utf8').startsWith('<?xml'), { timeout: 20000 });
  assert.deepEqual(readdirSync(out), ['kept.svg'], 'no temporary file is left beside it');
  const { width, height } = await parsed(app, readFileSync(path, 'utf8'));

  await fromContextMenu(app, '#structure', 'Copy Diagram as Image');
  await eventually(async () => (await statusBar(app)).includes('Copied the diagram as an image'), { timeout: 20000 });
  const { stdout } = await run(join(buildDir, 'test-helper', 'read-clipboard'), ['--png'], { env: { ...process.env, DISPLAY: app.display }, encoding: 'buffer', maxBuffer: 64 * 1024 * 1024 });
  assert.deepEqual(pngSize(stdout), { width: Math.ceil(width * 2), height: Math.ceil(height * 2) });
});

/** Exports the active view through the command and the chooser as `name` in a new folder; gives its path. */
async function exportAs(app, name) {
  const path = join(folder(), name);
  await startCommand(app, 'qap.exportDiagram');
  await saveAs(app, path);
  await eventually(() => existsSync(path), { timeout: 60000 });
  return path;
}

/** Exports the active view to SVG (from the palette) and to PNG; the parsed SVG, its text and the PNG's size. */
async function exportBoth(app, name) {
  const out = folder();
  await fromPalette(app, 'QAP: Export Diagram…');
  const svgPath = join(out, `${name}.svg`);
  await saveAs(app, svgPath);
  await eventually(() => existsSync(svgPath), { timeout: 30000 });
  const file = await parsed(app, readFileSync(svgPath, 'utf8'));
  const pngPath = await exportAs(app, `${name}.png`);
  return { file, png: pngSize(readFileSync(pngPath)), text: readFileSync(svgPath, 'utf8') };
}

// ---- The domain model ----------------------------------------------------------------------------

const drawnTimes = (app, n, timeout = 60000) => eventuallyInView(app, (n) => performance.getEntriesByName('domainModel:drawn').length >= n, { timeout }, n);

async function openDomainModel(app, mpr) {
  await waitForWorkbench(app);
  await startCommand(app, 'qap.openDomainModel', mpr);
  await drawnTimes(app, 1, 240000);
}

const modelProject = projectCopy();
{
  // An entity whose name and attribute hold markup.
  const file = join(modelProject.folder, 'mprcontents', 'modules', 'Sales.json');
  const sales = JSON.parse(readFileSync(file, 'utf8'));
  sales.entities.push({ name: '<b>Marked</b>', kind: 'persistent', attributes: [{ name: '<i>Note</i>', type: 'String', length: 200 }], accessRules: [] });
  writeFileSync(file, JSON.stringify(sales, null, 2));
}

appTest('the domain model exports whole to SVG and PNG: every entity name as text, without the zoom, the selection or the fading', { args: [modelProject.folder], timeout: 180000 }, async (app) => {
  await openDomainModel(app, modelProject.mpr);
  const shown = await inView(app, () => {
    // Selected, with the rest faded, and zoomed in far enough that most of it is out of view.
    document.querySelector('#diagram g.box[data-id="Sales.Order"] .header').dispatchEvent(new MouseEvent('click', { bubbles: true }));
    for (let i = 0; i < 4; i++) document.querySelector('#zoom-in').click();
    return {
      names: [...document.querySelectorAll('#diagram g.box .title')].map((title) => title.textContent),
      rows: [...document.querySelectorAll('#diagram g.box .row text:first-child')].map((text) => text.textContent),
      modules: [...document.querySelectorAll('#diagram g.module > text')].map((text) => text.textContent),
      faded: document.querySelectorAll('#diagram .faded').length,
    };
  });
  assert.ok(shown.names.length >= 26 && shown.faded > 0, JSON.stringify(shown));
  const { file, png, text } = await exportBoth(app, 'model');
  assert.equal(file.error, null);
  for (const name of [...shown.names, ...shown.rows, ...shown.modules]) assert.ok(file.texts.includes(name), `${name} is in the SVG`);
  assert.ok(file.texts.includes('<b>Marked</b>') && file.texts.includes('<i>Note</i>'), 'names with markup stay text');
  assert.ok(!file.tags.includes('b') && !file.tags.includes('i') && !file.tags.includes('foreignObject'), file.tags.join(' '));
  assert.deepEqual(file.outside, []);
  assert.equal(file.faint, 0, 'nothing faded');
  assert.equal(/stroke-width="3px"/.test(text), false, 'the selected box has its outline at rest');
  assert.deepEqual(png, { width: Math.ceil(file.width * 2), height: Math.ceil(file.height * 2) });
  // The view is as the user left it.
  const after = await inView(app, () => ({
    selected: document.querySelector('#diagram g.box.selected')?.getAttribute('data-id'),
    faded: document.querySelectorAll('#diagram .faded').length > 0,
    svgs: document.querySelectorAll('svg#diagram').length,
  }));
  assert.deepEqual(after, { selected: 'Sales.Order', faded: true, svgs: 1 });

  // The current mode: the graph's circles, with the names it shows, and no attributes.
  await inView(app, () => {
    document.querySelector('#as-graph').click();
    return true;
  });
  await drawnTimes(app, 2);
  const graph = await eventually(async () => {
    const seen = () => inView(app, () => ({
      discs: document.querySelectorAll('#diagram g.disc').length,
      names: [...document.querySelectorAll('#diagram .names text')].filter((text) => text.getClientRects().length > 0).map((text) => text.textContent),
      at: [...document.querySelectorAll('#diagram g.disc')].map((disc) => disc.getAttribute('transform')).join(' '),
    }));
    const before = await seen();
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const after = await seen();
    return before.at === after.at && after;
  }, { timeout: 30000 });
  const graphFile = await parsed(app, readFileSync(await exportAs(app, 'graph.svg'), 'utf8'));
  assert.ok(graph.discs > 20 && graph.names.length > 5, JSON.stringify(graph));
  for (const name of graph.names) assert.ok(graphFile.texts.includes(name), `${name} is in the graph's SVG`);
  assert.equal(graphFile.texts.includes('OrderNumber'), false, 'the graph shows no attributes');
  assert.equal(graphFile.faint, 0, 'its names as shown, not as they fade in');
});

// 200 entities: a large diagram, which writes out no names where they cannot be read.
const largeModel = (() => {
  const folder = join(projectCopy().folder, '..', 'large-200');
  execFileSync(join(buildDir, 'sample', 'qap-make-project'), ['--out', folder, '--entities', '200', '--modules', '8'], { stdio: 'ignore' });
  return { folder, mpr: join(folder, 'Large.mpr') };
})();

appTest('a large domain model exports every name, also those the view does not write out', { args: [largeModel.folder], timeout: 240000 }, async (app) => {
  await openDomainModel(app, largeModel.mpr);
  const shown = await inView(app, () => ({
    ids: [...document.querySelectorAll('#diagram g.box')].map((box) => box.getAttribute('data-id')),
    titles: document.querySelectorAll('#diagram g.box .title').length,
  }));
  assert.equal(shown.ids.length, 200);
  assert.ok(shown.titles < 200, `${shown.titles} names written out`);
  const file = await parsed(app, readFileSync(await exportAs(app, 'large.svg'), 'utf8'));
  assert.equal(file.error, null);
  const texts = new Set(file.texts);
  const missing = shown.ids.map((id) => id.slice(id.indexOf('.') + 1)).filter((name) => !texts.has(name));
  assert.deepEqual(missing, []);
  assert.equal(await inView(app, () => document.querySelectorAll('#diagram g.box .title').length), shown.titles, 'the page writes out no more than before');
});

// ---- Flows ---------------------------------------------------------------------------------------

async function openFlow(app, mpr, name) {
  await waitForWorkbench(app);
  await startCommand(app, 'qap.openMicroflow', mpr, name);
  await eventuallyInView(
    app,
    (name) => document.querySelector('#name')?.textContent === name && document.querySelector('#status').hidden && document.querySelector('#diagram g.box .body'),
    { timeout: 60000 },
    name.slice(name.indexOf('.') + 1),
  );
}

const flowProject = projectCopy();
appTest('a flow exports to SVG and PNG with its texts, markup as text, and its icons inside the file', { args: [flowProject.folder], timeout: 180000 }, async (app) => {
  await openFlow(app, flowProject.mpr, 'Reporting.ACT_Report_MailSummary');
  const shown = await inView(app, () => [...document.querySelectorAll('#diagram text')].filter((text) => text.getClientRects().length > 0).map((text) => text.textContent));
  const { file, png, text } = await exportBoth(app, 'flow');
  assert.equal(file.error, null);
  for (const each of shown) assert.ok(file.texts.includes(each), `${each} is in the SVG`);
  assert.ok(file.lines.some((each) => each.includes('Sum the <b>revenue</b> of the month')), 'markup stays text');
  assert.ok(!file.tags.includes('b') && !file.tags.includes('script'), file.tags.join(' '));
  // Icons are uses of symbols the file defines itself.
  const links = [...text.matchAll(/<use [^>]*href="#([^"]+)"/g)].map((match) => match[1]);
  assert.ok(links.length > 0, 'icons are drawn');
  for (const id of new Set(links)) assert.ok(text.includes(`<symbol id="${id}"`), `the symbol ${id} is in the file`);
  assert.deepEqual(file.outside.filter((name) => name !== 'href'), []);
  assert.deepEqual(png, { width: Math.ceil(file.width * 2), height: Math.ceil(file.height * 2) });

  // From the view's context menu, on a box.
  await fromContextMenu(app, '#diagram g.box .body', 'Copy Diagram as Image');
  await eventually(async () => (await statusBar(app)).includes('Copied the diagram as an image'), { timeout: 20000 });
});

const largeFlow = mkdtempSync(join(tmpdir(), 'korvane-export-flow-'));
process.on('exit', () => rmSync(largeFlow, { recursive: true, force: true }));
appTest('a flow of 300 steps exported while the view still draws it holds every step', { args: [largeFlow], timeout: 240000 }, async (app) => {
  execFileSync(join(buildDir, 'sample', 'qap-make-project'), ['--out', largeFlow, '--entities', '100', '--large-page', '0', '--large-flow', '300']);
  await openFlow(app, join(largeFlow, 'Large.mpr'), 'Module001.ACT_Large_Flow');
  const file = await parsed(app, readFileSync(await exportAs(app, 'large-flow.svg'), 'utf8'));
  assert.equal(file.error, null);
  const shown = await inView(app, () => [...document.querySelectorAll('#diagram text')].filter((text) => text.getClientRects().length > 0).map((text) => text.textContent));
  assert.ok(shown.length > 200, `${shown.length} texts`);
  assert.deepEqual(file.texts.slice().sort(), shown.slice().sort());
});
