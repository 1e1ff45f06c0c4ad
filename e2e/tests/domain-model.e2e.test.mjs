// The domain model view in the real application with the sample qap: the sample's own modules
// drawn with their frames, stubs for a module switched off, an entity's details, the focus from a
// double click and from the context menu, a box moved by hand with its lines routed again, Graph
// and back keeping the positions, the legend, names holding markup shown as text, and a generated
// 2,000-entity project that draws while the workbench keeps answering. Every test works on a fresh copy of a project.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Key, Origin } from 'selenium-webdriver';
import { appTest, eventually } from '../harness/app-test.mjs';
import { buildDir } from '../harness/paths.mjs';
import { activeFrame, eventuallyInView, inView, projectCopy, startCommand } from '../harness/views.mjs';
import { waitForWorkbench } from '../harness/workbench.mjs';

/** Opens the project's domain model and waits until its drawing is done. */
async function openDomainModel(app, mpr, drawings = 1) {
  await waitForWorkbench(app);
  await startCommand(app, 'qap.openDomainModel', mpr);
  await eventuallyInView(app, (n) => performance.getEntriesByName('domainModel:drawn').length >= n, { timeout: 60000 }, drawings);
}

/** Waits until the view has drawn `n` times in all. */
const drawn = (app, n, timeout = 60000) => eventuallyInView(app, (n) => performance.getEntriesByName('domainModel:drawn').length >= n, { timeout }, n);

const boxes = (app) => inView(app, () => [...document.querySelectorAll('#diagram g.box')].map((box) => box.getAttribute('data-id')));

/** An element inside the view's frame, for the driver's own pointer actions. */
async function elementInView(app, selector) {
  const frame = await activeFrame(app);
  await app.driver.switchTo().frame(frame);
  return app.driver.findElement({ css: selector });
}

const sample = projectCopy();
appTest("the sample's own modules are drawn in their frames, with the legend's items", { args: [sample.folder] }, async (app) => {
  await openDomainModel(app, sample.mpr);
  const seen = await inView(app, () => ({
    modules: [...document.querySelectorAll('#diagram g.module > text')].map((text) => text.textContent),
    boxes: document.querySelectorAll('#diagram g.box').length,
    order: document.querySelector('#diagram g.box[data-id="Sales.Order"] .title')?.textContent,
    rows: [...document.querySelectorAll('#diagram g.box[data-id="Sales.Order"] .row text:first-child')].map((text) => text.textContent),
    lines: document.querySelectorAll('#diagram g.line.association').length,
    ends: [...document.querySelectorAll('#diagram .labels text.end')].length,
    legend: [...document.querySelectorAll('#legend-items .legend-item span, #legend-items .legend-note')].map((item) => item.textContent),
    status: document.querySelector('#status').hidden,
  }));
  assert.deepEqual(seen.modules.slice(0, 4).sort(), ['Customers', 'Inventory', 'Reporting', 'Sales']);
  assert.ok(seen.boxes >= 26, `${seen.boxes} boxes`);
  assert.equal(seen.order, 'Order');
  assert.deepEqual(seen.rows.slice(0, 3), ['OrderNumber', 'OrderDate', 'Status']);
  assert.ok(seen.lines > 10 && seen.ends >= 2 * seen.lines - 2);
  assert.deepEqual(seen.legend.slice(0, 2), ['Persistent entity', 'Non-persistent entity']);
  for (const item of ['In a module that is off', 'Association', 'Inherits from', 'Linked to itself', '1 is one, * is many.', 'Bold attributes are required.', 'Double-click to see only its links.']) {
    assert.ok(seen.legend.includes(item), item);
  }
  assert.equal(seen.status, true);
});

const stubs = projectCopy();
appTest('a module switched off leaves grey dashed stubs of what links to it', { args: [stubs.folder] }, async (app) => {
  await openDomainModel(app, stubs.mpr);
  await inView(app, () => {
    const row = [...document.querySelectorAll('#modules label')].find((label) => label.querySelector('.name').textContent === 'Customers');
    row.querySelector('input').click();
    return true;
  });
  await drawn(app, 2);
  const customer = await inView(app, () => {
    const box = document.querySelector('#diagram g.box[data-id="Customers.Customer"]');
    const body = box.querySelector('.body');
    return {
      stub: box.classList.contains('stub'),
      rows: box.querySelectorAll('.row').length,
      dashes: getComputedStyle(body).strokeDasharray,
      stroke: getComputedStyle(body).stroke,
      inFrame: [...document.querySelectorAll('#diagram g.module > text')].some((text) => text.textContent === 'Customers'),
    };
  });
  assert.equal(customer.stub, true);
  assert.equal(customer.rows, 0);
  assert.notEqual(customer.dashes, 'none');
  assert.equal(customer.stroke, 'rgb(138, 148, 163)', 'the grey of the palette');
  assert.equal(customer.inFrame, true, 'in a frame of its own module');
});

const details = projectCopy();
appTest("a click shows an entity's attributes, links and flows; a double click and the menu focus it", { args: [details.folder] }, async (app) => {
  await openDomainModel(app, details.mpr);
  const order = await elementInView(app, '#diagram g.box[data-id="Sales.Order"] .title');
  await order.click();
  await app.driver.switchTo().defaultContent();
  const pane = await eventuallyInView(app, () => {
    const headings = [...document.querySelectorAll('#details h3')].map((h) => h.textContent);
    return headings.some((h) => h.startsWith('Used by ') && h !== 'Used by') && {
      name: document.querySelector('#details h2').textContent,
      headings,
      attributes: [...document.querySelectorAll('#details .attribute')].map((row) => row.textContent),
    };
  });
  assert.equal(pane.name, 'Order');
  for (const heading of ['Attributes', 'Links', 'Event handlers', 'MDL']) assert.ok(pane.headings.includes(heading), heading);
  assert.ok(pane.attributes.some((row) => row.startsWith('Status Sales.OrderStatus')), 'the enumeration as a link');
  assert.ok(pane.attributes.some((row) => row.startsWith('Customers.Customer Order_Customer')));
  assert.ok(pane.attributes.some((row) => row.startsWith('Sales.ACT_Order_Submit')), 'a flow that uses it');

  const box = await elementInView(app, '#diagram g.box[data-id="Sales.Order"] .title');
  await app.driver.actions().doubleClick(box).perform();
  await app.driver.switchTo().defaultContent();
  await drawn(app, 2);
  const focused = await inView(app, () => ({
    bar: !document.querySelector('#focus').hidden,
    name: document.querySelector('#focus-name').textContent,
    boxes: [...document.querySelectorAll('#diagram g.box')].map((g) => g.getAttribute('data-id')),
  }));
  assert.equal(focused.bar, true);
  assert.equal(focused.name, 'Order');
  assert.ok(focused.boxes.includes('Customers.Customer') && !focused.boxes.includes('Inventory.Warehouse'));
  await inView(app, () => {
    document.querySelector('#unfocus').click();
    return true;
  });
  await drawn(app, 3);
  assert.ok((await boxes(app)).includes('Inventory.Warehouse'), '"Show everything" brings them back');

  const customer = await elementInView(app, '#diagram g.box[data-id="Customers.Customer"] .title');
  await app.driver.actions().contextClick(customer).perform();
  await app.driver.switchTo().defaultContent();
  const entry = await eventually(() =>
    app.driver.executeScript(() => [...document.querySelectorAll('.context-menu .label')].find((label) => label.textContent === 'Show Only This and Its Links')),
  );
  const labels = await app.run(() => [...document.querySelectorAll('.context-menu .label')].map((label) => label.textContent));
  for (const label of ['Show Details', 'Open Security of This Module', 'Add Annotation…', 'Copy Name', 'Copy Reference']) assert.ok(labels.includes(label), label);
  await entry.click();
  await drawn(app, 4);
  assert.equal(await inView(app, () => document.querySelector('#focus-name').textContent), 'Customer');
});

/**
 * Where the box stands in drawing units and on the screen, and the ends of its lines: each line's
 * end at this box, from its path, with the line's id for the messages.
 */
const boxAndEnds = (app, id) =>
  inView(app, (id) => {
    const box = document.querySelector(`#diagram g.box[data-id="${CSS.escape(id)}"]`);
    const [x, y] = /translate\(([^,]+),([^)]+)\)/.exec(box.getAttribute('transform')).slice(1).map(Number);
    const body = box.querySelector('.body');
    const width = Number(body.getAttribute('width'));
    const screen = body.getBoundingClientRect();
    const ends = [];
    for (const line of document.querySelectorAll('#diagram g.line')) {
      // The tooltip says "<what>: <source> → <target>".
      const title = line.querySelector('title').textContent;
      const [source, target] = title.slice(title.lastIndexOf(': ') + 2).split(' → ');
      const d = line.querySelector('path.stroke').getAttribute('d');
      const n = d.match(/-?\d+(\.\d+)?(e-?\d+)?/g).map(Number);
      if (source === id) ends.push({ title, d, at: [n[0], n[1]] });
      if (target === id) ends.push({ title, d, at: [n.at(-2), n.at(-1)] });
    }
    return { x, y, width, height: Number(body.getAttribute('height')), left: screen.left, top: screen.top, k: screen.width / width, ends };
  }, id);

/** Whether the point lies on the rectangle's outline, within half a unit. */
const onBorder = ([px, py], { x, y, width, height }) =>
  px >= x - 0.5 && px <= x + width + 0.5 && py >= y - 0.5 && py <= y + height + 0.5 &&
  (Math.abs(px - x) < 0.5 || Math.abs(px - x - width) < 0.5 || Math.abs(py - y) < 0.5 || Math.abs(py - y - height) < 0.5);

const moving = projectCopy();
appTest('with Move on, a box dragged by the pointer moves as far as the pointer, and its lines end on its border', { args: [moving.folder] }, async (app) => {
  await openDomainModel(app, moving.mpr);
  await inView(app, () => {
    document.querySelector('#move').click();
    return document.body.classList.contains('moving');
  });
  const before = await boxAndEnds(app, 'Sales.Order');
  assert.ok(before.ends.length >= 3, `${before.ends.length} line ends at Order`);
  for (const end of before.ends) assert.ok(onBorder(end.at, before), `before: ${end.title} ends at ${end.at} on ${JSON.stringify(before)}`);

  // Past the 4 pixels after which a box follows, in two steps, relative to the pointer itself:
  // the box moves under it, so an element origin would follow the box.
  const [dx, dy] = [90, 60];
  const title = await elementInView(app, '#diagram g.box[data-id="Sales.Order"] .title');
  await app.driver
    .actions()
    .move({ origin: title })
    .press()
    .move({ origin: Origin.POINTER, x: dx / 3, y: dy / 3 })
    .move({ origin: Origin.POINTER, x: dx - dx / 3, y: dy - dy / 3 })
    .release()
    .perform();
  await app.driver.switchTo().defaultContent();

  const after = await boxAndEnds(app, 'Sales.Order');
  const tolerance = 1.5 / before.k;
  assert.ok(Math.abs(after.x - before.x - dx / before.k) < tolerance, `moved ${after.x - before.x} units across, the pointer ${dx / before.k}`);
  assert.ok(Math.abs(after.y - before.y - dy / before.k) < tolerance, `moved ${after.y - before.y} units down, the pointer ${dy / before.k}`);
  assert.ok(Math.abs(after.left - before.left - dx) < 1.5 && Math.abs(after.top - before.top - dy) < 1.5, 'on the screen, under the pointer');
  assert.equal(after.ends.length, before.ends.length);
  for (const end of after.ends) assert.ok(onBorder(end.at, after), `after: ${end.title} ends at ${end.at} on ${JSON.stringify(after)}`);
  const routed = after.ends.filter((end, i) => end.d !== before.ends[i].d);
  assert.equal(routed.length, after.ends.length, 'every line of the box was routed again');
  // No click came of the drag: the box was not chosen.
  assert.equal(await inView(app, () => document.querySelector('#details').hidden), true);
});

const modes = projectCopy();
appTest('Graph and back twice shows the circles where they were, with the hubs and the graph\'s legend; a circle follows the pointer', { args: [modes.folder] }, async (app) => {
  await openDomainModel(app, modes.mpr);
  const centres = () =>
    inView(app, () => Object.fromEntries([...document.querySelectorAll('#diagram g.disc')].map((disc) => [disc.getAttribute('data-id'), disc.getAttribute('transform')])));
  const click = (id) =>
    inView(app, (id) => {
      document.getElementById(id).click();
      return true;
    }, id);
  await click('as-graph');
  await drawn(app, 2);
  const first = await eventually(async () => {
    const before = await centres();
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const after = await centres();
    return JSON.stringify(before) === JSON.stringify(after) && after;
  }, { timeout: 30000 });
  assert.ok(Object.keys(first).length > 20);
  const graphSeen = await inView(app, () => ({
    hubs: [...document.querySelectorAll('#hub-list .hub .name')].length,
    move: document.querySelector('#move').hidden,
    legend: [...document.querySelectorAll('#legend-items .legend-note')].map((note) => note.textContent),
  }));
  assert.ok(graphSeen.hubs > 0 && graphSeen.hubs <= 10);
  assert.equal(graphSeen.move, true);
  assert.ok(graphSeen.legend.includes('Bigger circle: more links between entities. Point at one for names and directions.'));
  // Each return to Graph plays the opening out of the centre; the circles end where they were.
  const opened = () => eventuallyInView(app, () => !document.body.classList.contains('opening'), { timeout: 10000 });
  for (const n of [3, 5]) {
    await click('as-diagram');
    await drawn(app, n);
    await click('as-graph');
    await drawn(app, n + 1);
    await opened();
    assert.deepEqual(await centres(), first);
  }

  // A circle dragged by the pointer follows it, and its lines with it.
  const order = await elementInView(app, '#diagram g.disc[data-id="Sales.Order"] .body');
  await app.driver.actions().move({ origin: order }).press().move({ origin: order, x: 30, y: 0 }).move({ origin: order, x: 90, y: 20 }).release().perform();
  await app.driver.switchTo().defaultContent();
  const moved = await centres();
  assert.notEqual(moved['Sales.Order'], first['Sales.Order']);
  // The page writes `translate(x,y)`; moved in place, WebKit reads it back as `translate(x y)`.
  const xOf = (transform) => Number(/^translate\(([^,\s]+)/.exec(transform)[1]);
  assert.ok(xOf(moved['Sales.Order']) > xOf(first['Sales.Order']), `dragged to the right: ${first['Sales.Order']} → ${moved['Sales.Order']}`);
  // While the others still move and once they rest, every line meets its circles as drawn and
  // every name shown sits beside its circle.
  assert.deepEqual(await inView(app, graphDrawnAsItIs, false), []);
  await eventually(async () => {
    const before = JSON.stringify(await centres());
    await new Promise((resolve) => setTimeout(resolve, 1500));
    return JSON.stringify(await centres()) === before;
  }, { timeout: 30000 });
  assert.deepEqual(await inView(app, graphDrawnAsItIs, true), []);
});

/**
 * In the view: what is drawn apart from where its circles are drawn; `resting` adds the lines'
 * pointer outlines. A line is drawn once: by its own stroke, or while the circles move as one
 * segment of the path its look shares (the look's lines in the order of its segments).
 */
function graphDrawnAsItIs(resting) {
  const at = (element) => {
    const found = /^translate\(([^,\s]+)[,\s]+([^)\s]+)\)$/.exec(element.getAttribute('transform') ?? '');
    return found ? [Number(found[1]), Number(found[2])] : undefined;
  };
  const circles = new Map([...document.querySelectorAll('#diagram g.disc')].map((group) => [group.getAttribute('data-id'), { at: at(group), radius: group.__data__.radius }]));
  const wrong = [];
  for (const [id, circle] of circles) if (!circle.at) wrong.push(`${id} has no translate`);
  const ends = (element) => ['x1', 'y1', 'x2', 'y2'].map((name) => Number(element.getAttribute(name)));
  const shared = new Map();
  for (const look of document.querySelectorAll('#diagram .lines g.look')) {
    if (resting) wrong.push(`${look.getAttribute('class')} is drawn as one path at rest`);
    const segments = [...(look.querySelector('path.stroke').getAttribute('d') ?? '').matchAll(/M([^,]+),([^L]+)L([^,]+),([^M]+)/g)].map((found) => found.slice(1).map(Number));
    if (segments.length !== look.__data__.length) wrong.push(`${look.getAttribute('class')} draws ${segments.length} segments for ${look.__data__.length} lines`);
    look.__data__.forEach((line, i) => {
      if (shared.has(line.id)) wrong.push(`${line.id} is drawn in two paths`);
      shared.set(line.id, segments[i] ?? []);
    });
  }
  for (const group of document.querySelectorAll('#diagram g.line')) {
    const line = group.__data__;
    const stroke = group.querySelector('line.stroke');
    if (!stroke) {
      wrong.push(`${line.id} is not a straight line`);
      continue;
    }
    const own = getComputedStyle(stroke).visibility !== 'hidden';
    if (own === shared.has(line.id)) wrong.push(`${line.id} is drawn ${own ? 'twice' : 'nowhere'}`);
    const [x1, y1, x2, y2] = own ? ends(stroke) : shared.get(line.id) ?? [];
    for (const [x, y, id] of [[x1, y1, line.source], [x2, y2, line.target]]) {
      const circle = circles.get(id);
      const off = Math.hypot(x - circle.at[0], y - circle.at[1]) - circle.radius;
      if (Math.abs(off) > 0.05) wrong.push(`${line.id} ends ${off.toFixed(2)} off ${id}`);
    }
    if (resting && ends(group.querySelector('line.hit')).join() !== [x1, y1, x2, y2].join()) wrong.push(`${line.id}'s pointer outline is elsewhere`);
  }
  for (const name of document.querySelectorAll('#diagram .names text:not(.off)')) {
    const [x, y] = at(name) ?? [NaN, NaN];
    const circle = circles.get(name.getAttribute('data-id'));
    if (!(Math.abs(x - circle.at[0]) < 0.05 || Math.abs(y - circle.at[1]) < 0.05)) wrong.push(`${name.textContent} is not beside its circle`);
  }
  return wrong;
}

const hostile = projectCopy();
{
  // An entity whose name and documentation hold markup, as a careless or hostile model might.
  const file = join(hostile.folder, 'mprcontents', 'modules', 'Sales.json');
  const module = JSON.parse(readFileSync(file, 'utf8'));
  module.entities.push({
    name: '<img src=x onerror="window.parent.ran=1;document.title=1">',
    kind: 'persistent',
    documentation: '<script>document.title="ran"</script><b>bold</b>',
    attributes: [{ name: '<i>Note</i>', type: 'String', length: 200 }],
    accessRules: [],
  });
  writeFileSync(file, JSON.stringify(module, null, 2));
}
appTest('names and documentation holding markup are shown as text and never run', { args: [hostile.folder] }, async (app) => {
  await openDomainModel(app, hostile.mpr);
  const id = 'Sales.<img src=x onerror="window.parent.ran=1;document.title=1">';
  await inView(app, (id) => document.querySelector(`#diagram g.box[data-id="${CSS.escape(id)}"] .header`).dispatchEvent(new MouseEvent('click', { bubbles: true })), id);
  // The pane follows the click after a paint.
  const seen = await eventuallyInView(app, (id) => {
    const box = document.querySelector(`#diagram g.box[data-id="${CSS.escape(id)}"]`);
    return document.querySelector('#details h2') && {
      title: box.querySelector('.title').textContent,
      row: box.querySelector('.row text').textContent,
      heading: document.querySelector('#details h2').textContent,
      doc: document.querySelector('#details .doc').textContent,
      markup: document.querySelectorAll('#diagram img, #details img, #details b, #details i, #details script').length,
      pageTitle: document.title,
    };
  }, {}, id);
  assert.equal(seen.title, '<img src=x onerror="window.parent.ran=1;document.title=1">');
  assert.equal(seen.row, '<i>Note</i>');
  assert.equal(seen.heading, seen.title);
  assert.equal(seen.doc, '<script>document.title="ran"</script><b>bold</b>');
  assert.equal(seen.markup, 0);
  assert.equal(seen.pageTitle, 'Domain model');
  assert.equal(await app.run(() => window.ran), null);
});

// A large app: 2,000 entities in 80 modules, all of them own and so all on.
const large = (() => {
  const folder = join(projectCopy().folder, '..', 'large-2000');
  execFileSync(join(buildDir, 'sample', 'qap-make-project'), ['--out', folder, '--entities', '2000', '--modules', '80'], { stdio: 'ignore' });
  return { folder, mpr: join(folder, 'Large.mpr') };
})();
appTest('a 2,000-entity project with every module on draws, and the palette opens and closes while it lays out', { args: [large.folder], timeout: 300000 }, async (app) => {
  await waitForWorkbench(app);
  await startCommand(app, 'qap.openDomainModel', large.mpr);
  await eventuallyInView(app, () => document.querySelector('#status').textContent === 'Laying out the diagram…', { timeout: 60000, interval: 50 });
  const asked = Date.now();
  await app.driver.actions().sendKeys(Key.F1).perform();
  // The page's own clock when the palette was seen: the layout's end is compared with it once the
  // drawing is done, since looking into the view's frame now would take the keyboard into it.
  const opened = await eventually(() => app.run(() => !!document.querySelector('.quick-input-widget') && Date.now()), { timeout: 5000, interval: 20 });
  const answered = opened - asked;
  await app.driver.actions().sendKeys(Key.ESCAPE).perform();
  await eventually(async () => !(await app.run(() => !!document.querySelector('.quick-input-widget'))), { timeout: 5000, interval: 20 });
  await drawn(app, 1, 240000);
  const seen = await inView(app, () => ({
    boxes: document.querySelectorAll('#diagram g.box').length,
    lines: document.querySelectorAll('#diagram g.line').length,
    frames: document.querySelectorAll('#diagram g.module').length,
    status: document.querySelector('#status').hidden,
  }));
  assert.equal(seen.boxes, 2000);
  assert.equal(seen.frames, 80);
  assert.ok(seen.lines > 2500, `${seen.lines} lines`);
  assert.equal(seen.status, true);
  const laidOut = await inView(app, () => {
    const [layout] = performance.getEntriesByName('domainModel:layout');
    return performance.timeOrigin + layout.startTime + layout.duration;
  });
  assert.ok(opened < laidOut, `the palette opened in ${answered} ms, ${opened - laidOut} ms after the layout ended`);
});
