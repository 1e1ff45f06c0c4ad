// The page structure view in the real application with the sample qap: a page's layout grid side
// by side and the page inside its two layouts, a button's target opened (by "↗" and by the
// context menu) and Back, the outline's search and keys, texts that hold markup shown as text,
// and a page of 1,000 widgets that filters its outline without a long task.
// Every test works on a fresh copy of the sample project. A test takes one screenshot at most:
// here a second one in the same session never returns.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Key } from 'selenium-webdriver';
import { appTest, eventually, saveScreenshot } from '../harness/app-test.mjs';
import { buildDir } from '../harness/paths.mjs';
import { waitForWorkbench } from '../harness/workbench.mjs';
import { eventuallyInView, inFrame, inView, loggedLines, projectCopy, startCommand } from '../harness/views.mjs';

/** Opens the document in the structure view and waits until it is drawn. */
async function openPage(app, mpr, name, kind = 'page') {
  await waitForWorkbench(app);
  await startCommand(app, 'qap.openPage', mpr, name, kind);
  await shows(app, name.slice(name.indexOf('.') + 1));
}

/** Waits until the view shows the document of that name, read without an error. */
const shows = (app, name) =>
  eventuallyInView(app, (name) => document.querySelector('#name')?.textContent === name && document.querySelector('#status').hidden && document.querySelector('.content'), { timeout: 20000 }, name);

const click = (app, css) => inFrame(app, async () => (await app.driver.findElement({ css })).click());
const box = (id) => `.widget[data-id="${id}"]`;

/** The id of the widget whose name is `name` (ids are places in the tree). */
const idOf = (app, name) =>
  eventuallyInView(app, (name) => [...document.querySelectorAll('.widget')].find((box) => box.querySelector(':scope > .head .name').textContent === name)?.dataset.id, {}, name);

const gridProject = projectCopy();
appTest(
  'a page shows its layout grid side by side, and Layout wraps it in its two layouts',
  { args: [gridProject.folder], env: { QAP_SAMPLE_LOG: gridProject.log }, timeout: 120000 },
  async (app) => {
    await openPage(app, gridProject.mpr, 'Sales.Order_NewEdit');
    const [c11, c12, c13] = [await idOf(app, 'c11'), await idOf(app, 'c12'), await idOf(app, 'c13')];
    const places = await inView(app, (ids) => ids.map((id) => {
      const rect = document.querySelector(`.widget[data-id="${id}"]`).getBoundingClientRect();
      return { left: rect.left, top: rect.top, width: rect.width };
    }), [c11, c12, c13]);
    // 6 and 6 side by side at equal widths; 4 alone below, across the whole line.
    assert.equal(Math.round(places[0].top), Math.round(places[1].top));
    assert.ok(places[1].left > places[0].left + places[0].width - 1);
    assert.ok(Math.abs(places[0].width - places[1].width) <= 1, JSON.stringify(places));
    assert.ok(places[2].top > places[0].top);
    assert.ok(Math.abs(places[2].width - (places[1].left + places[1].width - places[0].left)) <= 1, JSON.stringify(places));
    assert.equal(await inView(app, () => document.querySelectorAll('.widget.around').length), 0);

    await click(app, '#toggle-layout');
    await eventuallyInView(app, () => document.querySelector('#toggle-layout').getAttribute('aria-pressed') === 'true' && document.querySelector('.widget.around'), { timeout: 20000 });
    assert.ok(loggedLines(gridProject.log).includes('page Sales.SalesLayout --type layout'));
    assert.ok(loggedLines(gridProject.log).includes('page Atlas_Core.Atlas_Default --type layout'));
    const wrapped = await inView(app, () => {
      const outer = document.querySelector('#structure .content > .widget');
      const sidebar = document.querySelector('.widget[data-id="l0-Sidebar"]');
      return {
        outer: outer.querySelector('.head .type').textContent + ' ' + outer.querySelector('.head .name').textContent,
        outerAround: outer.classList.contains('around'),
        sidebar: sidebar && sidebar.classList.contains('around') && sidebar.textContent.includes('Lines take the price'),
        // The page's own widgets keep their colours inside the layouts.
        pageWidget: !document.querySelector('.widget[data-id="w7"]').classList.contains('around'),
        treeAround: document.querySelectorAll('.tree-row.around').length > 0,
      };
    });
    assert.deepEqual(wrapped, { outer: 'Scroll container scrollContainer', outerAround: true, sidebar: true, pageWidget: true, treeAround: true });
    await saveScreenshot(app, 'page-structure-layout');

    // L turns the layout off again, at once.
    await inFrame(app, async () => (await app.driver.findElement({ css: box(c13) })).click());
    await inFrame(app, () => app.driver.actions().sendKeys('l').perform());
    await eventuallyInView(app, () => document.querySelector('#toggle-layout').getAttribute('aria-pressed') === 'false' && !document.querySelector('.widget.around'));
  },
);

const targetProject = projectCopy();
appTest(
  "a button's ↗ opens the target page, Back returns to the selection, and the menu opens what a widget opens",
  { args: [targetProject.folder], env: { QAP_SAMPLE_LOG: targetProject.log }, timeout: 120000 },
  async (app) => {
    await openPage(app, targetProject.mpr, 'Sales.Order_NewEdit');
    const notes = await idOf(app, 'notes');
    await click(app, box(notes));
    await eventuallyInView(app, (id) => document.querySelector(`.tree-row[data-id="${id}"]`)?.classList.contains('selected'), {}, notes);
    const pick = await idOf(app, 'pickCustomer');
    assert.equal(await inView(app, (id) => document.querySelector(`.widget[data-id="${id}"] .go`).title, pick), 'Open Customers.Customer_Overview');
    await click(app, `${box(pick)} .go`);
    await shows(app, 'Customer_Overview');
    assert.equal(await inView(app, () => document.querySelector('#back').title), 'Back to Order_NewEdit (Alt+Left)');
    await eventually(async () => (await app.run(() => document.querySelector('#tabs .tab.active .tab-label').textContent)) === 'Customer_Overview · OrderDesk');

    await click(app, '#back');
    await shows(app, 'Order_NewEdit');
    await eventuallyInView(app, (id) => document.querySelector(`.widget[data-id="${id}"]`).classList.contains('selected') && document.querySelector('#back').hidden, {}, notes);

    // "Open What It Opens" from a right click on the snippet call.
    const card = await idOf(app, 'customerCard');
    await inFrame(app, async () => app.driver.actions().contextClick(await app.driver.findElement({ css: `${box(card)} > .head` })).perform());
    const entry = await eventually(() =>
      app.driver.executeScript(() => [...document.querySelectorAll('.context-menu .label')].find((label) => label.textContent === 'Open What It Opens')),
    );
    await entry.click();
    await shows(app, 'Customer_Card');
    assert.equal(await inView(app, () => document.querySelector('#place').textContent), 'Customers · snippet');
    assert.ok(loggedLines(targetProject.log).includes('page Customers.Customer_Card --type snippet'));
  },
);

const treeProject = projectCopy();
appTest(
  'the outline: a search keeps the matches and their ancestors, keys walk it, a box click reveals its row',
  { args: [treeProject.folder], env: { QAP_SAMPLE_LOG: treeProject.log }, timeout: 120000 },
  async (app) => {
    await openPage(app, treeProject.mpr, 'Sales.Order_Overview');
    const rowTexts = () => inView(app, () => [...document.querySelectorAll('.tree-row')].sort((a, b) => a.offsetTop - b.offsetTop).map((row) => row.querySelector('.label').textContent + ' ' + (row.querySelector('.dim')?.textContent ?? '')));
    await inFrame(app, async () => {
      await app.driver.actions().keyDown(Key.CONTROL).sendKeys('f').keyUp(Key.CONTROL).perform();
      await app.driver.actions().sendKeys('act_order_submit').perform();
    });
    await eventually(async () => (await rowTexts()).length === 4);
    assert.deepEqual(await rowTexts(), ['Placeholder Main', 'Data grid ordersGrid', 'Column Actions', 'Button Submit']);
    await inFrame(app, () => app.driver.actions().sendKeys(Key.ESCAPE).perform());
    await eventually(async () => (await rowTexts()).length > 10);

    // Down from the first row (the Toolbar placeholder) to the data grid; Left closes it.
    await click(app, `.tree-row[data-id="${await idOf(app, 'Toolbar')}"]`);
    const grid = await idOf(app, 'ordersGrid');
    for (let i = 0; i < 4; i++) await inFrame(app, () => app.driver.actions().sendKeys(Key.ARROW_DOWN).perform());
    await eventuallyInView(app, (id) => document.activeElement.dataset.id === id && document.querySelector('.widget.selected').dataset.id === id, {}, grid);
    await inFrame(app, () => app.driver.actions().sendKeys(Key.ARROW_LEFT).perform());
    await eventuallyInView(app, (id) => document.querySelector(`.tree-row[data-id="${id}"]`).getAttribute('aria-expanded') === 'false', {}, grid);
    // A click on a box inside the closed grid opens the tree down to its row.
    const status = await idOf(app, 'statusFilter');
    await click(app, box(status));
    await eventuallyInView(app, (id) => document.querySelector(`.tree-row[data-id="${id}"]`)?.classList.contains('selected'), {}, status);
    assert.equal(await inView(app, (id) => document.querySelector(`.tree-row[data-id="${id}"]`).getAttribute('aria-expanded'), grid), 'true');
    // T hides the tree; Ctrl+F brings it back with the search selected.
    await inFrame(app, () => app.driver.actions().sendKeys('t').perform());
    await eventuallyInView(app, () => document.querySelector('#side').hidden);
    await inFrame(app, () => app.driver.actions().keyDown(Key.CONTROL).sendKeys('f').keyUp(Key.CONTROL).perform());
    await eventuallyInView(app, () => !document.querySelector('#side').hidden && document.activeElement.id === 'search');
  },
);

const hostileProject = projectCopy();
{
  const file = join(hostileProject.folder, 'mprcontents', 'modules', 'Sales.json');
  const sales = JSON.parse(readFileSync(file, 'utf8'));
  const page = sales.pages.find((each) => each.name === 'Order_NewEdit');
  page.documentation = '<script>window.__ran = "documentation"</script>Edit one order.';
  const find = (widgets) => widgets.flatMap((widget) => (widget.name === 'orderHeading' ? [widget] : find(widget.children ?? [])));
  const heading = find(page.widgets)[0];
  heading.name = '<b onmouseover="window.__ran = 1">heading</b>';
  heading.properties.caption = '<img src=x onerror="window.__ran = \'caption\'">Order {1}';
  writeFileSync(file, JSON.stringify(sales, null, 2));
}
appTest(
  'captions, names and documentation that hold markup are shown as text and never run',
  { args: [hostileProject.folder], env: { QAP_SAMPLE_LOG: hostileProject.log }, timeout: 120000 },
  async (app) => {
    await openPage(app, hostileProject.mpr, 'Sales.Order_NewEdit');
    await eventuallyInView(app, () => document.querySelector('#details .doc'));
    const seen = await inView(app, () => ({
      ran: window.__ran ?? null,
      elements: document.querySelectorAll('#structure img, #structure b, #tree img, #tree b, #details script, #details img').length,
      text: [...document.querySelectorAll('.widget .text')].map((text) => text.textContent).find((text) => text.includes('<img')),
      name: [...document.querySelectorAll('.widget .name')].map((name) => name.textContent).find((name) => name.includes('<b')),
      documentation: document.querySelector('#details .doc').textContent,
    }));
    assert.deepEqual(seen, {
      ran: null,
      elements: 0,
      text: '<img src=x onerror="window.__ran = \'caption\'">Order {OrderNumber}',
      name: '<b onmouseover="window.__ran = 1">heading</b>',
      documentation: '<script>window.__ran = "documentation"</script>Edit one order.',
    });
  },
);

const large = mkdtempSync(join(tmpdir(), 'korvane-large-page-'));
process.on('exit', () => rmSync(large, { recursive: true, force: true }));
execFileSync(join(buildDir, 'sample', 'qap-make-project'), ['--out', large, '--entities', '20', '--large-page', '1000']);
appTest(
  'a page of 1,000 widgets draws, and filters its outline without a main-thread task over 100 ms',
  { args: [large], timeout: 120000 },
  async (app) => {
    await openPage(app, join(large, 'Large.mpr'), 'Module001.LargePage');
    await eventuallyInView(app, () => document.querySelectorAll('.widget').length === 1000, { timeout: 30000 });
    // After the drawing: a timer that notes how late it runs sees every long task of the thread
    // that the view shares with the workbench.
    await inView(app, () => new Promise((resolve) => {
      window.__longest = 0;
      let last = performance.now();
      const tick = () => {
        const now = performance.now();
        window.__longest = Math.max(window.__longest, now - last);
        last = now;
        setTimeout(tick, 5);
      };
      setTimeout(() => { last = performance.now(); tick(); resolve(true); }, 300);
    }));
    await inFrame(app, async () => {
      // Ctrl+F focuses the search and selects its text, so typing replaces it.
      const type = (text) => app.driver.actions().keyDown(Key.CONTROL).sendKeys('f').keyUp(Key.CONTROL).sendKeys(text).perform();
      await type('field 2');
      await eventually(() => app.driver.executeScript(() => [...document.querySelectorAll('.tree-row .dim')].some((dim) => dim.textContent === 'Field 2')));
      await app.driver.actions().sendKeys(Key.BACK_SPACE, Key.BACK_SPACE, 'x').perform();
      await eventually(() => app.driver.executeScript(() => !document.querySelector('.tree-empty').hidden));
      await type('field 5');
      await eventually(() => app.driver.executeScript(() => [...document.querySelectorAll('.tree-row .dim')].some((dim) => dim.textContent === 'Field 5')));
      await app.driver.actions().sendKeys(Key.ESCAPE).perform();
      await eventually(() => app.driver.executeScript(() => document.querySelector('.tree-row[aria-level="1"]')?.dataset.id));
      // Close and open the first section, and scroll the tree.
      const arrow = await app.driver.findElement({ css: '.tree-row[aria-level="1"] .arrow' });
      await arrow.click();
      await arrow.click();
      await app.driver.executeScript(() => { document.querySelector('#tree').scrollTop = 8000; });
      await new Promise((resolve) => setTimeout(resolve, 300));
    });
    const longest = await inView(app, () => window.__longest);
    await saveScreenshot(app, 'page-structure-large');
    assert.ok(longest < 100, `the longest task took ${Math.round(longest)} ms`);
  },
);
