// Starts the real application under WebKitWebDriver with a fresh home and data folder, and
// gives the test a selenium driver for its window.
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer, connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Capabilities, WebDriver } from 'selenium-webdriver';
import { Executor, HttpClient } from 'selenium-webdriver/http/index.js';
import { ensureDisplay } from './display.mjs';
import { appBinary, sampleQapDir } from './paths.mjs';

const PRODUCT_FOLDER = 'Korvane Companion';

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

/** The processes whose parent is `pid`, read from /proc. */
function childProcesses(pid) {
  const children = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      // The second field, the command, is in parentheses and may hold spaces.
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (parent === pid) children.push(Number(entry));
    } catch {
      // the process ended meanwhile
    }
  }
  return children;
}

function isRunning(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

/** Asks the processes to end, and makes them after 3 s. */
async function endProcesses(pids) {
  for (const pid of pids) {
    try {
      process.kill(pid, 'SIGTERM');
    } catch {
      // already gone
    }
  }
  const deadline = Date.now() + 3000;
  while (pids.some(isRunning) && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
  for (const pid of pids.filter(isRunning)) process.kill(pid, 'SIGKILL');
}

/**
 * @param {object} [options]
 * @param {string[]} [options.args] the application's command-line arguments
 * @param {object} [options.state] a state.json to put into the data folder before start
 * @param {Record<string,string>} [options.files] files to put into the data folder (relative paths)
 * @param {Record<string,string>} [options.env] extra environment for the application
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

  const port = await freePort();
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
  const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let driverLog = '';
  driverProcess.stderr.on('data', (chunk) => {
    driverLog += chunk;
  });
  await waitForPort(port, driverProcess);

  const capabilities = new Capabilities({
    'webkitgtk:browserOptions': { binary: appBinary, args: options.args ?? [] },
  });
  let driver;
  try {
    driver = await WebDriver.createSession(new Executor(new HttpClient(`http://127.0.0.1:${port}`)), capabilities);
  } catch (error) {
    driverProcess.kill();
    throw new Error(`${error.message}\n${driverLog}`);
  }
  await driver.manage().setTimeouts({ script: 20000, pageLoad: 20000 });

  return {
    driver,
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
    async close() {
      try {
        await driver.quit();
      } catch {
        // the window may already be gone
      }
      // The driver ends the application only after it has answered the quit; stopping the driver
      // at once could leave the application running, holding the driver's error pipe open.
      const started = childProcesses(driverProcess.pid);
      driverProcess.kill();
      driverProcess.stderr.destroy();
      await endProcesses(started);
      rmSync(home, { recursive: true, force: true });
    },
  };
}
