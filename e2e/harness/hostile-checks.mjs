// What the hostile-data test proves of every document it shows, the workbench page and each view
// frame alike: no payload ran (the canary), none became an element (the marker), nothing loaded
// from outside the private origin (resource timings, policy violations and the watching server),
// the texts of a field are there as text, and long names are cut instead of widening the window.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { eventually } from './app-test.mjs';
import { CANARY, MARKER } from './hostile-corpus.mjs';

/** A web server on a loopback port that the payloads name; it must never be asked for anything. */
export async function watchingServer() {
  const requests = [];
  const server = createServer((request, response) => {
    requests.push(`${request.method} ${request.url}`);
    response.writeHead(204).end();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  server.unref();
  return { origin: `http://127.0.0.1:${server.address().port}`, requests, close: () => server.close() };
}

// Sent to the page or a frame as source, so each stands alone.

/** What a document shows of the payloads: run inside it. */
function probe(canary, marker, longNames, longTexts) {
  // Policy violations from now on (a frame's own document keeps them until it is replaced).
  if (!window.__hostileViolations) {
    window.__hostileViolations = [];
    document.addEventListener('securitypolicyviolation', (event) => window.__hostileViolations.push(`${event.violatedDirective} ${event.blockedURI}`));
  }
  const marked = [...document.querySelectorAll(`[${marker}]`)].map((element) => element.outerHTML.slice(0, 120));
  const loads = performance
    .getEntriesByType('resource')
    .map((entry) => entry.name)
    .filter((name) => !/^(qap|blob|data):/.test(name));
  const scroller = document.scrollingElement ?? document.documentElement;
  const problems = [];
  if (scroller.scrollWidth > scroller.clientWidth + 1) problems.push(`the document scrolls sideways: ${scroller.scrollWidth} > ${scroller.clientWidth}`);
  // Every shown text node that holds a long payload: never wider than the window, and a name is cut.
  const walker = document.createTreeWalker(document.body ?? document.documentElement, NodeFilter.SHOW_TEXT);
  // Whether the right edge of `box` (where an ellipsis is drawn) shows: inside every ancestor that
  // clips, up to one that scrolls sideways, which brings it into view.
  const edgeShows = (element, box) => {
    for (let at = element.parentElement; at; at = at.parentElement) {
      const style = getComputedStyle(at);
      if (style.overflowX === 'auto' || style.overflowX === 'scroll') return true;
      if (style.overflowX === 'visible' && !/strict|content|paint/.test(style.contain)) continue;
      const clip = at.getBoundingClientRect();
      if (box.right > clip.right + 1 || box.left < clip.left - 1) return false;
    }
    return box.right <= innerWidth + 1;
  };
  const cut = (element) => {
    for (let at = element, depth = 0; at && depth < 4; at = at.parentElement, depth++) {
      const style = getComputedStyle(at);
      const clamped = style.webkitLineClamp && style.webkitLineClamp !== 'none';
      const ellipsis = style.textOverflow === 'ellipsis' && style.overflowX !== 'visible' && at.scrollWidth > at.clientWidth;
      if (clamped || ellipsis) return edgeShows(at, at.getBoundingClientRect());
    }
    return element instanceof SVGElement && element.textContent.includes('…');
  };
  // Whether a scroll area around the element lets the user reach all of it.
  const scrolls = (element) => {
    for (let at = element.parentElement; at && at !== document.body; at = at.parentElement) {
      const overflow = getComputedStyle(at).overflowY;
      if (overflow === 'auto' || overflow === 'scroll') return true;
    }
    return false;
  };
  // Where an element stands, as a selector of it and its nearest ancestors.
  const path = (element) => {
    const steps = [];
    for (let at = element, depth = 0; at && at !== document.body && depth < 4; at = at.parentElement, depth++) {
      steps.unshift(`${at.localName}${at.id ? `#${at.id}` : ''}${[...at.classList].map((name) => `.${name}`).join('')}`);
    }
    return steps.join(' > ');
  };
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    // A name is cut where it stands alone; inside a sentence it wraps with the sentence.
    const name = longNames.find((tag) => node.data.includes(tag) && node.data.length < 10060);
    const text = name ?? [...longNames, ...longTexts].find((tag) => node.data.includes(tag));
    if (!text) continue;
    const element = node.parentElement;
    const box = element.getBoundingClientRect();
    if (box.width === 0 && box.height === 0) continue;
    const where = path(element);
    if (box.width > innerWidth + 1) problems.push(`${text} in ${where} is ${Math.round(box.width)} px wide, wider than the window (${innerWidth} px)`);
    else if (name && !cut(element)) problems.push(`${text} in ${where} is not cut with an ellipsis (${Math.round(box.width)} × ${Math.round(box.height)} px)`);
    else if ((box.top < -1 || box.bottom > innerHeight + 1) && !scrolls(element)) problems.push(`${text} in ${where} reaches out of the window (${Math.round(box.top)} to ${Math.round(box.bottom)} px of ${innerHeight}), where nothing scrolls to it`);
  }
  return { ran: window[canary] ?? null, marked, loads, violations: window.__hostileViolations, problems };
}

/**
 * For each list of texts (by field), the indices of those that the region `area` does not show as
 * text: the text of the elements `part` inside it (the region itself when empty), and with
 * `attributes` their titles and field values too. Each scroll area of the region is scrolled
 * through, as lists build only the rows in view. Whitespace is compared as single spaces.
 */
async function missing(area, part, attributes, lists) {
  const region = document.querySelector(area);
  const normal = (text) => text.replace(/\s+/g, ' ').trim();
  const seen = [];
  const look = () => {
    for (const element of part ? region.querySelectorAll(part) : [region]) {
      seen.push(element.textContent);
      if (!attributes) continue;
      for (const each of [element, ...element.querySelectorAll('[title], input, textarea, select, [aria-label]')]) {
        seen.push(each.getAttribute('title') ?? '', each.getAttribute('aria-label') ?? '');
        if ('value' in each && typeof each.value === 'string') seen.push(each.value);
      }
    }
  };
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  if (region) {
    look();
    const scrollers = [region, ...region.querySelectorAll('*')].filter((element) => {
      const overflow = getComputedStyle(element).overflowY;
      return (overflow === 'auto' || overflow === 'scroll') && element.scrollHeight > element.clientHeight + 1;
    });
    for (const scroller of scrollers) {
      const start = scroller.scrollTop;
      scroller.scrollTop = 0;
      scroller.dispatchEvent(new Event('scroll'));
      await frame();
      look();
      const before = scroller.textContent;
      const step = Math.max(40, scroller.clientHeight * 0.8);
      for (let top = step; top < scroller.scrollHeight; top += step) {
        scroller.scrollTop = top;
        scroller.dispatchEvent(new Event('scroll'));
        await frame();
        // A list that builds all its rows shows nothing new when scrolled.
        if (top === step && scroller.textContent === before) break;
        look();
      }
      scroller.scrollTop = start;
      scroller.dispatchEvent(new Event('scroll'));
    }
  }
  const all = normal(seen.join('\u0001'));
  return Object.fromEntries(
    Object.entries(lists).map(([field, texts]) => [field, texts.map((text, index) => (all.includes(normal(text)) ? -1 : index)).filter((index) => index >= 0)]),
  );
}

const excerpt = (text) => JSON.stringify(text.length > 90 ? `${text.slice(0, 90)}…(${text.length} characters)` : text);

/**
 * Checks the workbench page and every view frame. `where` names the view for the messages; `long`
 * holds the tags of the long payloads, by whether the field is a name.
 */
export async function assertClean(app, server, where, long) {
  const { driver } = app;
  const failures = [];
  const documents = [['the workbench page', null]];
  const frames = await driver.findElements({ css: 'iframe.webview' });
  frames.forEach((frame, index) => documents.push([`view frame ${index + 1}`, frame]));
  for (const [name, frame] of documents) {
    // Layout counts where it is seen: the page, and the frame of the tab that shows.
    const seen =
      !frame ||
      (await driver.executeScript((element) => {
        const pane = element.closest('.editor-pane');
        return !!pane && !pane.hidden && getComputedStyle(pane).visibility !== 'hidden' && element.getBoundingClientRect().width > 0;
      }, frame));
    if (frame) await driver.switchTo().frame(frame);
    let found;
    try {
      found = await driver.executeScript(probe, CANARY, MARKER, long.names, long.texts);
    } finally {
      await driver.switchTo().defaultContent();
    }
    const label = `${where}, ${name}`;
    if (found.ran !== null) failures.push(`${label}: the payload tagged ${found.ran} ran`);
    if (found.marked.length) failures.push(`${label}: markup of a payload became elements: ${found.marked.join(' ')}`);
    if (found.loads.length) failures.push(`${label}: loaded from outside the private origin: ${found.loads.join(' ')}`);
    if (found.violations.length) failures.push(`${label}: the content security policy stopped something: ${found.violations.join(' ')}`);
    if (seen && found.problems.length) failures.push(`${label}: the layout breaks: ${found.problems.join('; ')}`);
  }
  if (server.requests.length) failures.push(`${where}: the watching server was asked for ${server.requests.join(', ')}`);
  await driver
    .switchTo()
    .alert()
    .then(
      () => failures.push(`${where}: a dialog opened`),
      () => {},
    );
  assert.ok(failures.length === 0, failures.join('\n'));
}

/**
 * Asserts that the region `area` (of the page, or of the showing view, as `run` runs) shows each
 * of the texts of `fields` (texts by field) as text, in its elements `part` (with `attributes`,
 * their titles and values count too). Each message names the view, the field and the first
 * texts missing.
 */
export async function assertShows(run, where, { area, part = '', attributes = false }, fields) {
  const gaps = await run(missing, area, part, attributes, fields);
  const failures = Object.entries(gaps)
    .filter(([, indices]) => indices.length)
    .map(([field, indices]) => `${where}: ${indices.length} of the ${fields[field].length} ${field} are not shown as text in ${area} ${part}: ${indices.slice(0, 4).map((index) => excerpt(fields[field][index])).join(', ')}`);
  assert.ok(failures.length === 0, failures.join('\n'));
}

/** As `assertShows`, once the texts are all there or 20 s have passed. */
export async function assertShowsEventually(run, where, scope, fields) {
  const all = async () => Object.values(await run(missing, scope.area, scope.part ?? '', scope.attributes ?? false, fields)).every((indices) => indices.length === 0);
  await eventually(all, { timeout: 20000 }).catch(() => {});
  await assertShows(run, where, scope, fields);
}
