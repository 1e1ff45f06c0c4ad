// The application as a desktop program: a second start hands its project to the running window,
// windows with their own data folders never meet, and the window comes back where it was.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { appTest, eventually } from '../harness/app-test.mjs';
import { launchApp } from '../harness/app.mjs';
import { appBinary, sampleProject } from '../harness/paths.mjs';
import { placeWindow, windowGeometry } from '../harness/window.mjs';
import { waitForWorkbench } from '../harness/workbench.mjs';

const scratch = mkdtempSync(join(tmpdir(), 'korvane-desktop-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));
let copies = 0;
function sampleCopy() {
  const folder = join(scratch, `project-${++copies}`);
  cpSync(sampleProject, folder, { recursive: true });
  return folder;
}

const storedState = (app) => JSON.parse(readFileSync(join(app.storage, 'state.json'), 'utf8'));
const openFolder = (app) => app.run(() => hostEnvironment().folder);

/** Starts the program again as a user would, in the running app's environment, and waits for its end. */
function secondStart(app, args) {
  const env = { ...app.env };
  delete env.KORVANE_ALLOW_AUTOMATION;  // a user's start, not a driven one
  const child = spawn(appBinary, args, { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => (stderr += chunk));
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error('the second start did not end'));
    }, 30000);
    child.on('exit', (code) => {
      clearTimeout(timer);
      resolve({ code, stderr });
    });
  });
}

appTest('a second start opens its project in the running window and ends', async (app) => {
  const first = sampleCopy();
  const second = sampleCopy();
  await secondStart(app, [first]);  // the driven window has no folder yet: it takes this one
  await eventually(async () => (await openFolder(app)) === first);

  const ended = await secondStart(app, [join(second, 'OrderDesk.mpr')]);
  assert.deepEqual(ended, { code: 0, stderr: '' });
  await eventually(async () => (await openFolder(app)) === second);
  await waitForWorkbench(app);
  await eventually(() => app.run(() => document.title.includes('project-2')));
  assert.equal(storedState(app).folder, second);

  // Without a project it only brings the window forward.
  assert.equal((await secondStart(app, [])).code, 0);
  assert.equal(await openFolder(app), second);
});

appTest('windows with data folders of their own do not meet', async (app) => {
  const mine = sampleCopy();
  const theirs = sampleCopy();
  await secondStart(app, [mine]);
  // Started while the first runs, as the driver starts every test's window: a window of its own.
  const other = await launchApp({ args: [theirs] });
  try {
    await waitForWorkbench(other);
    assert.equal(await openFolder(other), theirs);
    await eventually(async () => (await openFolder(app)) === mine);
  } finally {
    await other.close();
  }
});

appTest('the window comes back with its size and place after a restart', async (app) => {
  await waitForWorkbench(app);
  const moved = { x: 100, y: 80, width: 1000, height: 700 };
  await placeWindow(app, moved);
  // Stored once the window has rested, without the page seeing it.
  await eventually(() => JSON.stringify(storedState(app).window) === JSON.stringify({ ...moved, maximized: false }), { timeout: 15000 });
  assert.equal(await app.run(() => 'window' in hostEnvironment().state), false);
  const state = storedState(app);

  const again = await launchApp({ state });
  try {
    await waitForWorkbench(again);
    assert.deepEqual(await windowGeometry(again), moved);
    // The page's own saves keep the window as it is.
    await again.run(() => hostRequest('saveState', { state: { global: { after: 1 }, window: 'the page must not set this' } }));
    assert.deepEqual(storedState(again).window, { ...moved, maximized: false });
    assert.deepEqual(storedState(again).global, { after: 1 });
  } finally {
    await again.close();
  }
});
