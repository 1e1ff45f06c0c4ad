// Resident memory of the whole application after every view has been opened and closed many
// times, against its memory after the first time: what a closed panel leaves behind (its frame,
// its listeners, its watchers) shows as growth from one round to the next.
import { cpSync } from 'node:fs';
import { join } from 'node:path';
import { eventually } from '../../e2e/harness/app-test.mjs';
import { sampleProject } from '../../e2e/harness/paths.mjs';
import { treeMemory } from './processes.mjs';
import { openProduct } from './product.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const TOKEN = 'sample-token-0123456789abcdef';

// Every model view as the App Explorer opens it, and the Portal views: command, arguments after
// the project, the title of the view's page, and a text that the view shows only once it has its
// data (its status line starts hidden, so a view that never got its data looks done as well).
const VIEWS = [
  ['qap.openDomainModel', [], 'Domain model', 'Customers'],
  ['qap.openMicroflow', ['Sales.ACT_Order_Cancel', 'microflow'], 'Flow', 'Sales.Order'],
  ['qap.openPage', ['Sales.Order_Overview', 'page'], 'Structure', 'ordersGrid'],
  ['qap.openDocument', ['Sales.MaxOrderLines', 'constant'], 'Document', 'MaxOrderLines'],
  ['qap.openSecurity', ['Sales'], 'Security', 'OrderDesk'],
  ['qap.openAppSecurity', [], 'App security', 'OrderDesk'],
  ['qap.openBoard', [], 'Board', 'Order Desk'],
  ['qap.openFeedback', [], 'Feedback', 'Order Desk'],
  ['qap.verifyPlan', [], 'Plans', 'S-107'],
];

// ---- page functions ---------------------------------------------------------------------------

/** Starts every open command at once, without waiting for them. */
export function openViews(mpr, views) {
  const project = window.__qapWorkbench.vscode.Uri.file(mpr);
  for (const [command, args] of views) void window.__qapWorkbench.executeCommand(command, project, ...args);
  return true;
}

/** Closes every editor tab by its close action; gives how many tabs there were. */
export function closeEditors() {
  const closes = [...document.querySelectorAll('#tabs .tab .tab-close')];
  for (const close of closes) close.click();
  return closes.length;
}

export function editorCount() {
  return { tabs: document.querySelectorAll('#tabs .tab').length, frames: document.querySelectorAll('iframe.webview').length };
}

// ---- the figure -------------------------------------------------------------------------------

/** The title, status and whether its data shows, of every view frame, read inside each (a sandboxed frame needs that). */
async function frameStates(app) {
  const states = [];
  const frames = await app.driver.findElements({ css: 'iframe.webview' });
  try {
    for (const frame of frames) {
      await app.driver.switchTo().frame(frame);
      states.push(await app.driver.executeScript((views) => {
        const status = document.querySelector('#status');
        const data = views.find((view) => view[2] === document.title)?.[3];
        return {
          title: document.title,
          shown: !!status && status.hidden === true && !status.classList.contains('error') && !!data && document.body.textContent.includes(data),
        };
      }, VIEWS));
      await app.driver.switchTo().defaultContent();
    }
  } finally {
    await app.driver.switchTo().defaultContent();
  }
  return states;
}

/** Opens every view, waits until each has drawn its data, and closes them all again. */
async function openAndClose(product, mpr) {
  await product.run(openViews, mpr, VIEWS);
  const titles = VIEWS.map(([, , title]) => title).sort();
  await eventually(async () => {
    const states = await frameStates(product.app);
    return states.length === titles.length && states.every((state) => state.shown) &&
      JSON.stringify(states.map((state) => state.title).sort()) === JSON.stringify(titles);
  }, { timeout: 60000, interval: 200 });
  await product.run(closeEditors);
  await eventually(async () => {
    const { tabs, frames } = await product.run(editorCount);
    return tabs === 0 && frames === 0;
  }, { timeout: 10000 });
}

/** `count` samples of the tree's resident memory, a few seconds after the work stopped. */
async function settledMemory(pid, count) {
  await sleep(5000);
  const values = [];
  for (let i = 0; i < count; i++) {
    values.push(treeMemory(pid).total);
    await sleep(300);
  }
  return values;
}

/** The group `views` of bench/run.mjs. */
export async function viewMemoryFigure({ row, runs, launcher, scratch, log, rounds = 50 }) {
  const folder = join(scratch, 'views-project');
  cpSync(sampleProject, folder, { recursive: true });
  const mpr = join(folder, 'OrderDesk.mpr');
  log(`views: every view opened and closed ${rounds} times`);
  const product = await openProduct({ launcher, args: [folder], env: { MENDIX_TOKEN: TOKEN } });
  try {
    await openAndClose(product, mpr);
    const first = await settledMemory(product.hostPid, runs);
    log(`  after the first round: ${treeMemory(product.hostPid).parts.map((p) => `${p.name} ${p.mb.toFixed(0)} MB`).join(', ')}`);
    // The web process's heap and code grow over the first rounds and then stay: memory after the
    // tenth round is the floor of a second row, which shows growth that goes on round by round.
    const warmRound = Math.min(10, rounds);
    let warm;
    const started = Date.now();
    for (let round = 2; round <= rounds; round++) {
      await openAndClose(product, mpr);
      if (round === warmRound) warm = await settledMemory(product.hostPid, runs);
      else if (round % 10 === 0) log(`  round ${round}: ${treeMemory(product.hostPid).total.toFixed(0)} MB`);
    }
    log(`  ${rounds - 1} more rounds in ${((Date.now() - started) / 1000).toFixed(0)} s`);
    const last = await settledMemory(product.hostPid, runs);
    log(`  after round ${rounds}: ${treeMemory(product.hostPid).parts.map((p) => `${p.name} ${p.mb.toFixed(0)} MB`).join(', ')}`);
    row(`10 resident memory after every view opened and closed ${rounds} times`, last, first, 'MB', 'the same after the first time');
    if (warm && warmRound < rounds) row(`10   the same, against after the ${warmRound}th time`, last, warm, 'MB', `the same after the ${warmRound}th time`);
  } finally {
    await product.close();
  }
}
