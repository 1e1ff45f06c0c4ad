// The flow view's figures: a flow of 300 steps (with loops, decisions, merges, error connections
// and technical chains) from the moment its document reaches the view to its first drawing,
// against the ELK layout alone in the same view; and the longest task on the page's one thread
// meanwhile, against that of the idle page. Each run opens another flow first, so the large one
// arrives fresh (laid out and fitted) in a view whose code and layout worker are warm.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { eventually } from '../../e2e/harness/app-test.mjs';
import { inView } from '../../e2e/harness/views.mjs';

const LARGE = 'Module001.ACT_Large_Flow';
const OTHER = 'Module001.ACT_Flow0001';
const STEPS = 300;

/** Writes the project with the large flow into `folder`; gives its .mpr. */
export function largeFlowProject(buildDir, folder) {
  execFileSync(join(buildDir, 'sample', 'qap-make-project'), ['--out', folder, '--entities', '100', '--large-page', '0', '--large-flow', String(STEPS)], { stdio: 'ignore' });
  return join(folder, 'Large.mpr');
}

/** In the workbench page: a chain of zero-delay timers that notes the longest gap between two. */
function startBeat() {
  window.__benchBeat = { longest: 0, stop: false };
  let last = performance.now();
  const beat = () => {
    const now = performance.now();
    window.__benchBeat.longest = Math.max(window.__benchBeat.longest, now - last);
    last = now;
    if (!window.__benchBeat.stop) setTimeout(beat, 0);
  };
  setTimeout(beat, 0);
  return true;
}

function stopBeat() {
  window.__benchBeat.stop = true;
  return window.__benchBeat.longest;
}

function openFlow(mpr, name) {
  window.__qapWorkbench.executeCommand('qap.openMicroflow', window.__qapWorkbench.vscode.Uri.file(mpr), name).catch(() => {});
  return true;
}

/** Inside the view: how many flow openings it has measured, and whether every box is filled in. */
function viewState(name) {
  const opens = performance.getEntriesByName('flow open');
  const boxes = document.querySelectorAll('#diagram g.box');
  return {
    shown: document.querySelector('#name')?.textContent === name,
    opens: opens.length,
    open: opens.at(-1)?.duration,
    layout: performance.getEntriesByName('flow layout').at(-1)?.duration,
    filled: boxes.length > 0 && document.querySelectorAll('#diagram g.box > .body').length === boxes.length,
  };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** One opening of the large flow: its open and layout times, and the longest gap of the page. */
async function openLarge(product, mpr, name) {
  const shortName = name.slice(name.indexOf('.') + 1);
  const before = (await inView(product.app, viewState, shortName)).opens;
  await product.run(startBeat);
  await product.run(openFlow, mpr, name);
  const state = await eventually(async () => {
    const seen = await inView(product.app, viewState, shortName);
    return seen.shown && seen.opens > before && seen.filled && seen;
  }, { timeout: 120000, interval: 50 });
  const longest = await product.run(stopBeat);
  return { ...state, longest };
}

/** The figures; `repeat(runs, body)` and `row(...)` are the table's. */
export async function flowFigures({ product, mpr, runs, repeat, row }) {
  // The panel, its view and its worker, before anything is timed.
  await product.run(openFlow, mpr, OTHER);
  await eventually(async () => (await inView(product.app, viewState, OTHER.slice(OTHER.indexOf('.') + 1))).filled, { timeout: 120000 });
  const samples = await repeat(runs, async () => {
    await product.run(openFlow, mpr, OTHER);
    await eventually(async () => {
      const seen = await inView(product.app, viewState, OTHER.slice(OTHER.indexOf('.') + 1));
      return seen.shown && seen.filled;
    }, { timeout: 120000 });
    return openLarge(product, mpr, LARGE);
  });
  const idle = await repeat(runs, async () => {
    await product.run(startBeat);
    await sleep(1500);
    return product.run(stopBeat);
  });
  row(`9 flow of ${STEPS} steps: open to first drawing`, samples.map((s) => s.open), samples.map((s) => s.layout), 'ms', 'its ELK layout alone, same view (goal ≤ 1.15x)');
  row(`9 flow of ${STEPS} steps: longest task of the page while it opens`, samples.map((s) => s.longest), idle, 'ms', 'longest task of the idle page');
}
