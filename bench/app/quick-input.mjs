// The quick input and the App Explorer at scale: a quick pick of 10,000 items filtered per
// keystroke, "Search App Explorer" opening on a generated project, and the App Explorer drawing a
// folder of 2,000 documents, each beside a floor measured in the same page.
// The page functions below run inside the page and may use only their arguments.
import { execFileSync } from 'node:child_process';
import { utimesSync } from 'node:fs';
import { join } from 'node:path';
import { eventually } from '../../e2e/harness/app-test.mjs';
import { buildDir } from '../../e2e/harness/paths.mjs';
import { median } from './stats.mjs';
import { openProduct } from './product.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Items shaped as the App Explorer search makes them: the kind's icon and name, kind and place. */
function searchLikeItems(count) {
  const kinds = [
    ['symbol-class', 'Entity', 'Entity', ''],
    ['server-process', 'ACT_Flow', 'Microflow', '/Flows'],
    ['zap', 'NAV_Flow', 'Nanoflow', '/Flows'],
    ['browser', 'Page', 'Page', '/Pages'],
  ];
  return Array.from({ length: count }, (_, i) => {
    const [icon, prefix, kind, folder] = kinds[i % kinds.length];
    const module = `Module${String((i % 20) + 1).padStart(3, '0')}`;
    return { label: `$(${icon}) ${prefix}${String(i + 1).padStart(5, '0')}`, description: `${kind} · ${module}${folder}` };
  });
}

/** A first letter, a word and a second word typed one key at a time, then cleared one at a time. */
function keystrokes(text) {
  const typed = [...text].map((_, i) => text.slice(0, i + 1));
  return [...typed, ...typed.slice(0, -1).reverse(), ''];
}

// ---- page functions ---------------------------------------------------------------------------

/** ms of each keystroke in a shown quick pick of `items`: the input event to the layout after it. */
export async function pickKeystrokes(items, queries, rounds) {
  const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  const pick = window.__qapWorkbench.vscode.window.createQuickPick();
  pick.matchOnDescription = true;
  pick.show();
  pick.items = items;
  const input = document.querySelector('.quick-input-widget .quick-input-box');
  const list = document.querySelector('.quick-input-widget .quick-input-list');
  await nextFrame();
  const times = queries.map(() => []);
  for (let round = 0; round < rounds; round++) {
    for (const [at, query] of queries.entries()) {
      const start = performance.now();
      input.value = query;
      input.dispatchEvent(new Event('input', { bubbles: true }));
      void list.scrollHeight;
      times[at].push(performance.now() - start);
      await nextFrame();
    }
  }
  pick.dispose();
  return times;
}

/** ms per query of a bare loop doing the same matching over the same texts (loops of `loop`). */
export function bareMatching(items, queries, loop) {
  const texts = items.map((item) => `${item.label} ${item.description}`.toLowerCase().replace(/\$\([^)]*\)/g, ''));
  const matches = (word, text) => {
    if (text.includes(word)) return true;
    if (word.length <= 2) return false;
    let from = 0;
    for (const character of word) {
      const found = text.indexOf(character, from);
      if (found < 0) return false;
      from = found + 1;
    }
    return true;
  };
  let sink = 0;
  const times = queries.map((query) => {
    const start = performance.now();
    for (let n = 0; n < loop; n++) {
      const trimmed = query.trim().toLowerCase();
      const words = trimmed ? trimmed.split(/\s+/) : [];
      const shown = [];
      for (let i = 0; i < texts.length; i++) if (words.every((word) => matches(word, texts[i]))) shown.push(i);
      sink += shown.length;
    }
    return (performance.now() - start) / loop;
  });
  if (sink < 0) throw new Error('unreachable');
  return times;
}

/**
 * Runs "Search App Explorer" with an empty cache and gives the ms from the last exec answer before
 * the pick was drawn to its drawing (the layout after its rows), the number of exec answers, and
 * the ms of JSON.parse of those answers' outputs, the one thing any drawing of them must do first.
 */
export async function searchOpening() {
  const host = window.__host;
  const reply = host.reply;
  const answers = [];
  host.reply = function (id, ok, value) {
    if (ok && value && typeof value.stdout === 'string') answers.push({ at: performance.now(), stdout: value.stdout });
    return reply.call(this, id, ok, value);
  };
  let drawnAt;
  const observer = new MutationObserver(() => {
    const widget = document.querySelector('.quick-input-widget');
    if (drawnAt || !widget || widget.querySelector('.quick-input-progress.busy') || !widget.querySelector('.quick-input-row')) return;
    void widget.querySelector('.quick-input-list').scrollHeight;
    drawnAt = performance.now();
  });
  observer.observe(document.body, { childList: true, subtree: true, attributes: true });
  try {
    await window.__qapWorkbench.executeCommand('qap.searchExplorer');
    while (!drawnAt) await new Promise((resolve) => setTimeout(resolve, 5));
  } finally {
    observer.disconnect();
    host.reply = reply;
  }
  const before = answers.filter((answer) => answer.at <= drawnAt);
  const start = performance.now();
  for (const answer of before) JSON.parse(answer.stdout);
  const parse = performance.now() - start;
  document.querySelector('.quick-input-widget .quick-input-box').dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
  return { opening: drawnAt - before[before.length - 1].at, answers: before.length, parse };
}

/** The App Explorer's rows as label, or the App Explorer still loading. */
export function explorerLabels() {
  const pane = [...document.querySelectorAll('section.pane')].find((p) => p.querySelector('h3').textContent === 'App Explorer');
  return [...pane.querySelectorAll('.tree-row .row-label')].map((label) => label.textContent);
}

/** Opens (or closes) the App Explorer row `label` by its twistie; ms to the layout with its children drawn. */
export async function toggleExplorerRow(label) {
  const pane = [...document.querySelectorAll('section.pane')].find((p) => p.querySelector('h3').textContent === 'App Explorer');
  const tree = pane.querySelector('.tree');
  const find = () => [...tree.querySelectorAll('.tree-row')].find((row) => row.querySelector('.row-label').textContent === label);
  const opening = find().getAttribute('aria-expanded') !== 'true';
  const drawn = () => {
    const row = find();
    if (!row || row.getAttribute('aria-expanded') !== String(opening) || row.querySelector('.codicon-loading')) return false;
    const next = row.nextElementSibling;
    const childShown = !!next && Number(next.getAttribute('aria-level')) > Number(row.getAttribute('aria-level'));
    return childShown === opening;
  };
  const start = performance.now();
  const done = new Promise((resolve) => {
    const check = () => {
      if (!drawn()) return;
      observer.disconnect();
      void tree.scrollHeight;
      resolve(performance.now());
    };
    const observer = new MutationObserver(check);
    observer.observe(tree, { childList: true, subtree: true, attributes: true });
  });
  find().querySelector('.twistie').click();
  return (await done) - start;
}

/**
 * The floor of an App Explorer drawing: the same rows (`rows`: label, title, depth, icon) built
 * with bare DOM calls into a tree of its own in the App Explorer's place; ms to the layout after.
 */
export function bareTreeRows(rows) {
  const pane = [...document.querySelectorAll('section.pane')].find((p) => p.querySelector('h3').textContent === 'App Explorer');
  const tree = pane.querySelector('.tree');
  const bare = document.createElement('div');
  bare.className = 'tree';
  tree.hidden = true;
  tree.after(bare);
  const start = performance.now();
  for (const row of rows) {
    const element = document.createElement('div');
    element.className = 'tree-row';
    element.setAttribute('role', 'treeitem');
    element.setAttribute('aria-level', String(row.depth + 1));
    element.title = row.title;
    element.style.paddingLeft = `${row.depth * 8 + 4}px`;
    for (let level = 0; level < row.depth; level++) {
      const guide = document.createElement('span');
      guide.className = 'indent-guide';
      guide.style.left = `${level * 8 + 12}px`;
      element.append(guide);
    }
    const twistie = document.createElement('span');
    twistie.className = 'twistie';
    const iconBox = document.createElement('span');
    iconBox.className = 'row-icon';
    const icon = document.createElement('span');
    icon.className = `codicon codicon-${row.icon}`;
    iconBox.append(icon);
    const text = document.createElement('span');
    text.className = 'row-label';
    text.textContent = row.label;
    element.append(twistie, iconBox, text);
    bare.append(element);
  }
  void bare.scrollHeight;
  const ms = performance.now() - start;
  bare.remove();
  tree.hidden = false;
  return ms;
}

// ---- the group --------------------------------------------------------------------------------

function makeProject(folder, args) {
  execFileSync(join(buildDir, 'sample', 'qap-make-project'), ['--out', folder, ...args.map(String)], { stdio: 'ignore' });
  return folder;
}

async function keystrokeFigures({ row, runs, launcher, log }) {
  log('quick pick: 10,000 items, one keystroke at a time');
  const items = searchLikeItems(10000);
  const queries = keystrokes('flow 12');
  const product = await openProduct({ launcher });
  try {
    await product.run(pickKeystrokes, items, queries, 2);
    const ours = await product.run(pickKeystrokes, items, queries, runs);
    const floor = await product.run(bareMatching, items, queries, 20);
    // Per run: the mean keystroke and the slowest one.
    const perRun = (pick) => Array.from({ length: runs }, (_, r) => pick(ours.map((perQuery) => perQuery[r])));
    const mean = (values) => values.reduce((sum, value) => sum + value, 0) / values.length;
    row('9 quick pick, 10,000 items: one keystroke, mean', perRun(mean), [mean(floor)], 'ms', 'a bare loop of the same matching');
    row('9 quick pick, 10,000 items: slowest keystroke', perRun((values) => Math.max(...values)), [Math.max(...floor)], 'ms', 'a bare loop of the same matching');
    log(`  keystrokes: ${queries.map((query, at) => `${JSON.stringify(query)} ${median(ours[at]).toFixed(0)}`).join(', ')}`);
  } finally {
    await product.close();
  }
}

async function searchFigure({ row, runs, launcher, scratch, log }) {
  // 3,990 entities, 4,000 flows, 2,000 pages and 10 domain models: 10,000 entries.
  const folder = makeProject(join(scratch, 'search-10k'), ['--entities', 3990, '--flows', 4000, '--pages', 2000, '--modules', 10]);
  log('Search App Explorer: 10,000 entries');
  const product = await openProduct({ launcher, args: [folder] });
  try {
    const opened = [];
    for (let i = 0; i < runs + 1; i++) {
      // A change of the .mpr empties the search's cache; the App Explorer reads again a second later.
      utimesSync(join(folder, 'Large.mpr'), new Date(), new Date());
      await sleep(2500);
      const result = await product.run(searchOpening);
      if (i > 0) opened.push(result);
    }
    log(`  answers read: ${opened.map((o) => o.answers).join(', ')}`);
    row('9 Search App Explorer, 10,000 entries: answers to the pick drawn', opened.map((o) => o.opening), opened.map((o) => o.parse), 'ms', 'JSON.parse of the same answers');
  } finally {
    await product.close();
  }
}

async function explorerFigure({ row, runs, launcher, scratch, log }) {
  const folder = makeProject(join(scratch, 'explorer-2000'), ['--entities', 20, '--flows', 2000, '--pages', 0, '--modules', 1]);
  const flows = JSON.parse(execFileSync(join(buildDir, 'sample', 'qap'), ['tree', '-p', join(folder, 'Large.mpr')], { maxBuffer: 1 << 28 }))
    .modules[0].children.find((node) => node.name === 'Flows').children;
  log(`App Explorer: a folder of ${flows.length} documents`);
  const product = await openProduct({ launcher, args: [folder] });
  try {
    await eventually(async () => (await product.run(explorerLabels)).includes('Module001'), { timeout: 60000 });
    await product.run(toggleExplorerRow, 'Module001');
    const above = await product.run(explorerLabels);
    const rows = [
      ...above.slice(0, above.indexOf('Flows') + 1).map((label, i) => ({ label, title: label, depth: i === 0 || label === 'Module001' ? 0 : 1, icon: 'package' })),
      ...flows.map((flow) => ({ label: flow.name, title: `Microflow ${flow.qualifiedName}`, depth: 2, icon: flow.type === 'nanoflow' ? 'zap' : 'server-process' })),
    ];
    const ours = [];
    const floor = [];
    for (let i = 0; i < runs + 2; i++) {
      const opened = await product.run(toggleExplorerRow, 'Flows');
      await product.run(toggleExplorerRow, 'Flows');
      const bare = await product.run(bareTreeRows, rows);
      if (i < 2) continue;
      ours.push(opened);
      floor.push(bare);
    }
    row(`9 App Explorer: a folder of ${flows.length} documents opened to its rows drawn`, ours, floor, 'ms', 'a bare DOM build of the same rows');
  } finally {
    await product.close();
  }
}

/** The group `quick` of bench/run.mjs. */
export async function quickInputFigures(context) {
  await keystrokeFigures(context);
  await searchFigure(context);
  await explorerFigure(context);
}
