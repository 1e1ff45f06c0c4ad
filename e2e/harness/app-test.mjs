// `appTest(name, options, body)`: a node test that gets a freshly started application and keeps
// a screenshot in e2e/artifacts when it fails. Run one alone with
//   node --test --test-name-pattern "<part of its name>" tests/
import { test } from 'node:test';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchApp } from './app.mjs';
import { artifactsDir } from './paths.mjs';

export function fileName(name) {
  return name.replace(/[^A-Za-z0-9._-]+/g, '-').slice(0, 120);
}

export async function saveScreenshot(app, name) {
  mkdirSync(artifactsDir, { recursive: true });
  // The driver answers with the next frame the window renders; a page that changes nothing after
  // the request (a view frame changed before it) renders none, so the page is nudged meanwhile.
  await Promise.race([
    app
      .run(() => {
        for (const delay of [200, 600, 1500]) {
          setTimeout(() => (document.body.style.opacity = document.body.style.opacity === '0.999' ? '' : '0.999'), delay);
        }
      })
      .catch(() => {}),
    new Promise((resolve) => setTimeout(resolve, 2000)),
  ]);
  // A window that paints nothing never answers; do not let that hide the real failure.
  const png = await Promise.race([
    app.driver.takeScreenshot(),
    new Promise((_, reject) => setTimeout(() => reject(new Error('no screenshot in 10 s')), 10000)),
  ]);
  const path = join(artifactsDir, `${fileName(name)}.png`);
  writeFileSync(path, png, 'base64');
  return path;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Room left, after a body ran out of time, for its screenshot and the application's close. */
const ENDING_MS = 20000;

export function appTest(name, options, body) {
  if (typeof options === 'function') [options, body] = [{}, options];
  const timeout = options.timeout ?? 90000;
  test(name, { timeout }, async (t) => {
    // The runner's own timeout abandons the test silently; ending it a little earlier here tells
    // what it was waiting on and keeps the screenshot.
    const limit = timeout - Math.min(ENDING_MS, timeout / 4);
    let app;
    let timer;
    let outOfTimeError;
    const starting = new AbortController();
    const outOfTime = new Promise((_, reject) => {
      timer = setTimeout(() => {
        outOfTimeError = new Error(`still running after ${limit / 1000} s; ${app ? app.waitingOn() : 'the application never started'}`);
        starting.abort(outOfTimeError);
        reject(outOfTimeError);
      }, limit);
    });
    const launching = launchApp({ ...options, signal: starting.signal });
    try {
      app = await Promise.race([launching, outOfTime]);
    } catch (error) {
      clearTimeout(timer);
      if (error !== outOfTimeError) throw error;
      // The start was stopped: its own error, soon after, adds what the driver said.
      throw await Promise.race([launching.then(() => error, (stopped) => stopped), sleep(5000).then(() => error)]);
    }
    try {
      await Promise.race([body(app, t), outOfTime]);
    } catch (error) {
      // Said at once: the screenshot of a hung window may take until the runner gives up.
      if (error === outOfTimeError) t.diagnostic(error.message);
      try {
        const path = await saveScreenshot(app, `FAILED-${name}`);
        t.diagnostic(`screenshot: ${path}`);
      } catch {
        // no window to photograph
      }
      throw error;
    } finally {
      clearTimeout(timer);
      await app.close();
    }
  });
}

/** Waits until `probe` returns a truthy value (or throws its last error). */
export async function eventually(probe, { timeout = 10000, interval = 100 } = {}) {
  const deadline = Date.now() + timeout;
  let lastError;
  while (Date.now() < deadline) {
    try {
      const value = await probe();
      if (value) return value;
    } catch (error) {
      lastError = error;
    }
    await new Promise((r) => setTimeout(r, interval));
  }
  throw lastError ?? new Error('condition not met in time');
}
