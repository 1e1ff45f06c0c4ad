// Starts the real application under WebKitWebDriver with a fresh home and data folder, and
// gives the test a selenium driver for its window.
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer, connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Capabilities, WebDriver } from 'selenium-webdriver';
import { Executor, HttpClient } from 'selenium-webdriver/http/index.js';
import { ensureDisplay } from './display.mjs';
import { oneAtATime } from './machineLock.mjs';
import { appBinary, sampleQapDir } from './paths.mjs';

const PRODUCT_FOLDER = 'Korvane Companion';

// Node ends on a signal without its exit hooks, which stop the driver's process group, the display
// and the scratch folders: a signal becomes an exit, so a stopped run leaves nothing running. The
// handler stays: a stop signals the test process twice (its group, then node's test runner), and
// without a handler the second one would end it before the hooks had stopped the driver.
for (const [signal, number] of [['SIGINT', 2], ['SIGTERM', 15]]) process.on(signal, () => process.exit(128 + number));

/** Keeps the driver commands that have no answer yet, and since when. */
class WatchedExecutor extends Executor {
  pending = new Map();
  #next = 0;

  async execute(command) {
    const key = `${command.getName()}#${++this.#next}`;
    this.pending.set(key, Date.now());
    try {
      return await super.execute(command);
    } finally {
      this.pending.delete(key);
    }
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

async function waitForPort(port, child, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver ended with ${child.exitCode}`);
    const open = await new Promise((resolve) => {
      const socket = connect(port, '127.0.0.1', () => {
        socket.end();
        resolve(true);
      });
      socket.on('error', () => resolve(false));
    });
    if (open) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('WebKitWebDriver did not start listening');
}

/**
 * @param {object} [options]
 * @param {string[]} [options.args] the application's command-line arguments
 * @param {object} [options.state] a state.json to put into the data folder before start
 * @param {Record<string,string>} [options.files] files to put into the data folder (relative paths)
 * @param {Record<string,string>} [options.env] extra environment for the application
 * @param {string} [options.binary] the program the driver starts, in place of the application
 */
export async function launchApp(options = {}) {
  const display = await ensureDisplay();
  const home = mkdtempSync(join(tmpdir(), 'korvane-e2e-'));
  const configHome = join(home, '.config');
  const storage = join(configHome, PRODUCT_FOLDER);
  if (options.state !== undefined || options.files) mkdirSync(storage, { recursive: true });
  if (options.state !== undefined) writeFileSync(join(storage, 'state.json'), JSON.stringify(options.state));
  for (const [name, content] of Object.entries(options.files ?? {})) {
    mkdirSync(join(storage, name, '..'), { recursive: true });
    writeFileSync(join(storage, name), content);
  }

  // The driver starts the application itself, which inherits this environment.
  const env = {
    ...process.env,
    DISPLAY: display,
    HOME: home,
    XDG_CONFIG_HOME: configHome,
    XDG_CACHE_HOME: join(home, '.cache'),
    XDG_DATA_HOME: join(home, '.local', 'share'),
    PATH: `${sampleQapDir}:${process.env.PATH}`,
    KORVANE_ALLOW_AUTOMATION: '1',
    // Under Xvfb the DMA-BUF renderer paints nothing and the old non-composited mode never
    // hands the driver a frame; CPU rendering through shared memory paints and screenshots.
    WEBKIT_DISABLE_DMABUF_RENDERER: '1',
    WEBKIT_SKIA_ENABLE_CPU_RENDERING: '1',
    NO_AT_BRIDGE: '1',
    ...options.env,
  };
  let driverLog = '';
  const { signal } = options;
  const startFailed = (reason) => new Error(`${reason}\ndriver's log: ${driverLog.slice(-800) || '(empty)'}`);
  const abortReason = () => String(signal.reason?.message ?? signal.reason);
  const { driverProcess, stopAll, executor, driver } = await oneAtATime('start', async () => {
    signal?.throwIfAborted();
    const port = await freePort();
    // Its own process group, so that the application it starts ends with it: the window does not
    // close when the session ends, and an app left running would hold the test process open.
    const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`], {
      env,
      stdio: ['ignore', 'ignore', 'pipe'],
      detached: true,
    });
    const stopAll = () => {
      try {
        process.kill(-driverProcess.pid, 'SIGKILL');
      } catch {
        // already gone
      }
    };
    process.once('exit', stopAll);
    driverProcess.stderr.on('data', (chunk) => {
      driverLog += chunk;
    });
    // The caller's signal ends a start that hangs, so that the test process can end too.
    let stop;
    const stopped = new Promise((_, reject) => {
      stop = () => reject(signal.reason);
      signal?.addEventListener('abort', stop, { once: true });
    });
    stopped.catch(() => {});
    try {
      await Promise.race([waitForPort(port, driverProcess), stopped]);
      const capabilities = new Capabilities({
        'webkitgtk:browserOptions': { binary: options.binary ?? appBinary, args: options.args ?? [] },
      });
      const executor = new WatchedExecutor(new HttpClient(`http://127.0.0.1:${port}`));
      // The driver comes back at once; the session, and with it the browser and the inspector
      // port the driver picks for it, exists only once this answers: until then, no other start.
      const driver = WebDriver.createSession(executor, capabilities);
      await Promise.race([driver.getSession(), stopped]);
      return { driverProcess, stopAll, executor, driver };
    } catch (error) {
      stopAll();
      throw startFailed(signal?.aborted ? abortReason() : error.message);
    } finally {
      signal?.removeEventListener('abort', stop);
    }
  });
  // Aborted between the session's arrival and here: nobody is left to stop this app.
  if (signal?.aborted) {
    stopAll();
    process.removeListener('exit', stopAll);
    throw startFailed(abortReason());
  }
  await driver.manage().setTimeouts({ script: 20000, pageLoad: 20000 });

  return {
    driver,
    driverPid: driverProcess.pid,
    /** The environment the application runs in: a second start of it uses the same data folder. */
    env,
    home,
    storage,
    display,
    /** Runs an async function in the page: `body` gets the arguments and returns a value or promise. */
    async run(body, ...args) {
      return driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         const args = Array.prototype.slice.call(arguments, 0, -1);
         Promise.resolve().then(() => (${body})(...args))
           .then((value) => done({ ok: true, value }), (error) => done({ ok: false, message: String(error && error.message || error) }));`,
        ...args,
      ).then((outcome) => {
        if (!outcome.ok) throw new Error(`in the page: ${outcome.message}`);
        return outcome.value;
      });
    },
    /** What the test is waiting on in the driver, with the driver's last words: for a test that ran out of time. */
    waitingOn() {
      const now = Date.now();
      const commands = [...executor.pending].map(([name, since]) => `${name} for ${Math.round((now - since) / 1000)} s`);
      return `driver commands unanswered: ${commands.join(', ') || 'none'}${driverLog ? `\ndriver's log: ${driverLog.slice(-800)}` : ''}`;
    },
    async close() {
      try {
        // A driver that hangs does not hold the next test: the process group is killed below.
        await Promise.race([driver.quit(), new Promise((resolve) => setTimeout(resolve, 5000))]);
      } catch {
        // the window may already be gone
      }
      stopAll();
      process.removeListener('exit', stopAll);
      driverProcess.stderr.destroy();
      rmSync(home, { recursive: true, force: true });
    },
  };
}
