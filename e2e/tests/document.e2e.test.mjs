// The document view in the real application with the sample qap: a published REST service with
// its operations and their microflow links, a document link opened in the panel and Back, and
// documentation and properties that hold markup shown as text.
// Every test works on a fresh copy of the sample project.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { appTest, eventually, saveScreenshot } from '../harness/app-test.mjs';
import { waitForWorkbench } from '../harness/workbench.mjs';
import { eventuallyInView, inFrame, inView, loggedLines, projectCopy, startCommand } from '../harness/views.mjs';

/** Waits until the view shows the document of that name, read without an error. */
const shows = (app, name) =>
  eventuallyInView(app, (name) => document.querySelector('#name')?.textContent === name && document.querySelector('#status').hidden && document.querySelector('#document .content'), { timeout: 20000 }, name);

/** Clicks, inside the showing view, the first link button with that text under `within`. */
const clickLink = (app, text, within = '#document') =>
  inFrame(app, async () => {
    const button = await eventually(() =>
      app.driver.executeScript((text, within) => [...document.querySelectorAll(`${within} button.link`)].find((link) => link.textContent === text), text, within),
    );
    await button.click();
  });

const activeTab = (app) => app.run(() => document.querySelector('#tabs .tab.active .tab-label')?.textContent);

const restProject = projectCopy();
appTest(
  'a published REST service shows its operations with their microflow links; a mapping opens in the panel and Back returns',
  { args: [restProject.folder], env: { QAP_SAMPLE_LOG: restProject.log }, timeout: 120000 },
  async (app) => {
    await waitForWorkbench(app);
    await startCommand(app, 'qap.openDocument', restProject.mpr, 'Sales.OrderAPI', 'publishedrestservice');
    await shows(app, 'OrderAPI');
    const drawn = await inView(app, () => ({
      place: document.querySelector('#place').textContent,
      back: document.querySelector('#back').hidden,
      headings: [...document.querySelectorAll('#document h3')].map((heading) => heading.textContent),
      operations: [...document.querySelectorAll('.operation')].map((box) => ({
        className: box.className,
        method: box.querySelector('.method').textContent,
        url: box.querySelector('.url').textContent,
        microflow: box.querySelector('.property button.link')?.textContent,
        colour: getComputedStyle(box).borderLeftColor,
      })),
      empty: [...document.querySelectorAll('.resource')].map((resource) => resource.querySelector(':scope > p.dim')?.textContent ?? null),
      uses: [...document.querySelectorAll('#document .property')].slice(-1).map((row) => row.textContent),
      source: document.querySelector('details.source').open,
    }));
    assert.equal(drawn.place, 'Sales · Published REST service · API');
    assert.equal(drawn.back, true);
    assert.deepEqual(drawn.headings, ['Properties', 'Resources', 'Access', 'Uses']);
    assert.deepEqual(
      drawn.operations.map(({ className, method, url, microflow }) => [className, method, url, microflow]),
      [
        ['operation get', 'GET', '/orders/{id}', 'Sales.API_GetOrder'],
        ['operation post', 'POST', '/orders', 'Sales.API_PostOrder'],
        ['operation patch', 'PATCH', '/orders/{id}', 'Sales.API_PostOrder'],
        ['operation delete', 'DELETE', '/orders/{id}', 'Sales.API_CancelOrder'],
      ],
    );
    // GET blue, POST green, PATCH purple, DELETE red.
    assert.deepEqual(drawn.operations.map((operation) => operation.colour), ['rgb(59, 118, 196)', 'rgb(61, 154, 80)', 'rgb(122, 95, 208)', 'rgb(196, 69, 69)']);
    assert.deepEqual(drawn.empty, [null, 'No operations.']);
    // The flows and mappings are in their operations; only the entity is left for "Uses".
    assert.deepEqual(drawn.uses, ['EntitySales.Order']);
    assert.equal(drawn.source, false);

    // An export mapping opens in this panel; Back comes back to the service.
    await clickLink(app, 'Sales.EXP_Order', '.operation.get');
    await shows(app, 'EXP_Order');
    assert.ok(loggedLines(restProject.log).includes('doc Sales.EXP_Order --type exportmapping'));
    assert.equal(await inView(app, () => document.querySelector('#back').hidden), false);
    assert.equal(await inView(app, () => document.querySelector('.mapping button.link').title), 'Show Sales.Order in the domain model');
    await eventually(async () => (await activeTab(app)) === 'EXP_Order · OrderDesk');
    await inView(app, () => {
      document.querySelector('#back').click();
      return true;
    });
    await shows(app, 'OrderAPI');
    assert.equal(await inView(app, () => document.querySelector('#back').hidden), true);
    await saveScreenshot(app, 'document-rest');

    // A microflow opens in the flow view.
    await clickLink(app, 'Sales.API_GetOrder', '.operation.get');
    await eventually(async () => (await activeTab(app)) === 'API_GetOrder · OrderDesk', { timeout: 15000 });
    assert.ok(loggedLines(restProject.log).includes('mf Sales.API_GetOrder -f json'));
  },
);

const linkProject = projectCopy();
appTest(
  'a property that names a document is a link to it, and that document is not listed again under Uses',
  { args: [linkProject.folder], env: { QAP_SAMPLE_LOG: linkProject.log }, timeout: 120000 },
  async (app) => {
    await waitForWorkbench(app);
    await startCommand(app, 'qap.openDocument', linkProject.mpr, 'Sales.EXP_Invoice', 'exportmapping');
    await shows(app, 'EXP_Invoice');
    const drawn = await inView(app, () => ({
      schema: document.querySelector('#document .property button.link')?.textContent,
      title: document.querySelector('#document .property button.link')?.title,
      uses: [...document.querySelectorAll('#document .property')].filter((row) => row.querySelector('.dim').textContent === 'Entity').map((row) => row.lastElementChild.textContent),
    }));
    assert.deepEqual(drawn, { schema: 'Sales.JSON_Invoice', title: 'Open json structure Sales.JSON_Invoice', uses: ['Sales.Order'] });
    await clickLink(app, 'Sales.JSON_Invoice');
    await shows(app, 'JSON_Invoice');
    assert.equal(await inView(app, () => document.querySelector('pre.code').textContent.includes('"INV-2025-0042"')), true);
  },
);

const hostileProject = projectCopy();
{
  const file = join(hostileProject.folder, 'mprcontents', 'modules', 'Sales.json');
  const sales = JSON.parse(readFileSync(file, 'utf8'));
  const constant = sales.documents.find((each) => each.name === 'MaxOrderLines');
  constant.documentation = '<img src=x onerror="window.__ran = 1">More lines make a bulk order.';
  constant.properties['<b>Note</b>'] = '<script>window.__ran = 2</script>';
  writeFileSync(file, JSON.stringify(sales, null, 2));
}
appTest(
  'documentation and properties that hold markup are shown as text and never run',
  { args: [hostileProject.folder], env: { QAP_SAMPLE_LOG: hostileProject.log }, timeout: 120000 },
  async (app) => {
    await waitForWorkbench(app);
    await startCommand(app, 'qap.openDocument', hostileProject.mpr, 'Sales.MaxOrderLines', 'constant');
    await shows(app, 'MaxOrderLines');
    const seen = await inView(app, () => ({
      ran: window.__ran ?? null,
      elements: document.querySelectorAll('#document img, #document b, #document .content script').length,
      documentation: document.querySelector('#document .doc').textContent,
      last: [...document.querySelector('#document .property:last-of-type').children].map((cell) => cell.textContent),
    }));
    assert.deepEqual(seen, {
      ran: null,
      elements: 0,
      documentation: '<img src=x onerror="window.__ran = 1">More lines make a bulk order.',
      last: ['<b>Note</b>', '<script>window.__ran = 2</script>'],
    });
  },
);
