// The benchmarks' own pages (bench/floors/floor_webview.cpp, bench/pages/asset_page.cpp), started
// with a fresh home and spoken to over their standard input and output.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

export function guiEnvironment(display, home) {
  return {
    ...process.env,
    DISPLAY: display,
    HOME: home,
    XDG_CONFIG_HOME: join(home, '.config'),
    XDG_CACHE_HOME: join(home, '.cache'),
    XDG_DATA_HOME: join(home, '.local', 'share'),
    WEBKIT_DISABLE_DMABUF_RENDERER: '1',
    WEBKIT_SKIA_ENABLE_CPU_RENDERING: '1',
    NO_AT_BRIDGE: '1',
  };
}

/**
 * Starts `program` through `launcher` (which notes the start time in the file named by
 * KORVANE_BENCH_START) and waits for its page's "ready" line.
 */
export async function openPage({ program, args = [], display, launcher, firstMessage: expectFirst = false }) {
  const home = mkdtempSync(join(tmpdir(), 'korvane-bench-page-'));
  const startFile = join(home, 'start');
  const env = { ...guiEnvironment(display, home), KORVANE_BENCH_START: startFile };
  const child = spawn(launcher, [program, ...args], { env, stdio: ['pipe', 'pipe', 'ignore'] });
  const lines = createInterface({ input: child.stdout });
  const waiting = [];
  const seen = [];
  lines.on('line', (line) => {
    const index = waiting.findIndex((w) => w.test(line));
    if (index >= 0) waiting.splice(index, 1)[0].resolve(line);
    else seen.push(line);
  });
  const next = (test, timeoutMs = 120000) => {
    const earlier = seen.findIndex(test);
    if (earlier >= 0) return Promise.resolve(seen.splice(earlier, 1)[0]);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no answer from ${program}`)), timeoutMs);
      waiting.push({ test, resolve: (line) => { clearTimeout(timer); resolve(line); } });
    });
  };
  const ready = await next((l) => l.startsWith('ready '));
  const firstMessage = expectFirst ? await next((l) => l.startsWith('first-message ')) : null;
  const startNs = BigInt(readFileSync(startFile, 'utf8').trim());
  const startMs = Number(startNs / 1000n) / 1000;
  return {
    pid: child.pid,
    startMs,
    readyMs: Number(ready.split(' ')[1]),
    firstMessageMs: firstMessage ? Number(firstMessage.split(' ')[1]) : null,
    /** Runs an async function in the page and answers its value. */
    async run(body, ...params) {
      const answer = next((l) => l.startsWith('r'));
      child.stdin.write(`__bench.run(${JSON.stringify(String(body))}, ${JSON.stringify(params)})\n`);
      const outcome = JSON.parse((await answer).slice(1));
      if (!outcome.ok) throw new Error(`in the page: ${outcome.message}`);
      return outcome.value;
    },
    async close() {
      child.stdin.end();
      await new Promise((resolve) => {
        const timer = setTimeout(() => { child.kill('SIGKILL'); resolve(); }, 5000);
        child.once('exit', () => { clearTimeout(timer); resolve(); });
      });
      rmSync(home, { recursive: true, force: true });
    },
  };
}
