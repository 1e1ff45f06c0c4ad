// What the view tests share: a fresh copy of the sample project with its qap command log,
// running a workbench command, and running scripts inside the active tab's view frame.
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { eventually } from './app-test.mjs';
import { sampleProject } from './paths.mjs';

const scratch = mkdtempSync(join(tmpdir(), 'korvane-views-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));
let copies = 0;

/** A fresh copy of the sample project: its folder, its .mpr and the qap command log beside it. */
export function projectCopy() {
  const folder = join(scratch, `project-${++copies}`);
  cpSync(sampleProject, folder, { recursive: true });
  return { folder, mpr: join(folder, 'OrderDesk.mpr'), log: join(scratch, `qap-${copies}.log`) };
}

/** Every run the sample qap logged, oldest first, as it logged it (`args` and what else it wrote). */
export function loggedRuns(log) {
  if (!existsSync(log)) return [];
  return readFileSync(log, 'utf8')
    .split('\n')
    .filter(Boolean)
    .map((line) => JSON.parse(line));
}

/** The command lines the sample qap was run with, oldest first (each its argument list). */
export const loggedArgs = (log) => loggedRuns(log).map((entry) => entry.args);

/** Starts a workbench command as the palette would, without waiting for it to finish. */
export function startCommand(app, id, ...args) {
  return app.run(
    (id, args) => {
      window.__qapWorkbench.executeCommand(id, ...args).catch(() => {});
      return true;
    },
    id,
    args,
  );
}

/** The frame element of the editor tab that is showing. */
export function activeFrame(app) {
  return eventually(() =>
    app.driver.executeScript(() =>
      [...document.querySelectorAll('iframe.webview')].find((frame) => {
        const pane = frame.closest('.editor-pane');
        return pane && !pane.hidden && getComputedStyle(pane).visibility !== 'hidden' && frame.getBoundingClientRect().width > 0;
      }),
    ),
  );
}

/**
 * Runs `body` (a function, sent as its source) inside the showing view's frame and gives its
 * value; a promise it returns is awaited. The driver is back in the workbench page afterwards,
 * but WebKit's keyboard focus stays in the frame (even with an input of the page focused): keys
 * typed after it go to the view until something is clicked or focused again.
 */
export async function inView(app, body, ...args) {
  const frame = await activeFrame(app);
  await app.driver.switchTo().frame(frame);
  try {
    const outcome = await app.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       const args = Array.prototype.slice.call(arguments, 0, -1);
       Promise.resolve().then(() => (${body})(...args))
         .then((value) => done({ ok: true, value }), (error) => done({ ok: false, message: String(error && error.message || error) }));`,
      ...args,
    );
    if (!outcome.ok) throw new Error(`in the view: ${outcome.message}`);
    return outcome.value;
  } finally {
    await app.driver.switchTo().defaultContent();
  }
}

/** Waits until `probe`, run inside the showing view, gives a truthy value. */
export function eventuallyInView(app, probe, options, ...args) {
  return eventually(() => inView(app, probe, ...args), options);
}

/**
 * Clicks, as the user's pointer does (through the driver), the element that `find` (a function
 * run inside the showing view's frame) gives once it gives one.
 */
export async function clickInView(app, find, ...args) {
  const frame = await activeFrame(app);
  await app.driver.switchTo().frame(frame);
  try {
    const target = await eventually(() => app.driver.executeScript(find, ...args));
    await target.click();
  } finally {
    await app.driver.switchTo().defaultContent();
  }
}

/** The command lines the sample qap ran, oldest first, each as one text without the project options. */
export function loggedLines(log) {
  return loggedArgs(log).map((args) => (args.includes('-p') ? args.slice(0, args.indexOf('-p')) : args).join(' '));
}

/** Runs `body` with the driver inside the showing view's frame (for real clicks and keys there). */
export async function inFrame(app, body) {
  await app.driver.switchTo().frame(await activeFrame(app));
  try {
    return await body();
  } finally {
    await app.driver.switchTo().defaultContent();
  }
}
