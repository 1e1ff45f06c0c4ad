// The real application, started by WebKitWebDriver through the launcher that notes its start.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from '../../e2e/harness/app.mjs';
import { eventually } from '../../e2e/harness/app-test.mjs';
import { appBinary } from '../../e2e/harness/paths.mjs';
import { processTree } from './processes.mjs';

export async function openProduct({ launcher, args = [], files, state, env = {} }) {
  const scratch = mkdtempSync(join(tmpdir(), 'korvane-bench-app-'));
  const startFile = join(scratch, 'start');
  const app = await launchApp({
    binary: launcher,
    args,
    files,
    state,
    env: { ...env, KORVANE_BENCH_PROGRAM: appBinary, KORVANE_BENCH_START: startFile },
  });
  // Some figures run for minutes in the page.
  await app.driver.manage().setTimeouts({ script: 900000, pageLoad: 20000 });
  // The workbench is drawn once the page has painted its first content.
  await eventually(() => app.run(() => document.readyState === 'complete' && performance.getEntriesByType('paint').length > 0), { timeout: 60000 });
  const host = processTree(app.driverPid).find((p) => p.name.startsWith('korvane-compan'));
  const startMs = Number(BigInt(readFileSync(startFile, 'utf8').trim()) / 1000n) / 1000;
  return {
    app,
    hostPid: host?.pid,
    startMs,
    run: (body, ...params) => app.run(body, ...params),
    async close() {
      await app.close();
      rmSync(scratch, { recursive: true, force: true });
    },
  };
}

/** The page's own marks of its start: document received, scripts run, first content painted (epoch ms). */
export function startMarks(product) {
  return product.run(() => {
    const navigation = performance.getEntriesByType('navigation')[0];
    const paint = performance.getEntriesByName('first-contentful-paint')[0];
    const origin = performance.timeOrigin;
    return {
      received: origin + navigation.responseEnd,
      scriptsRun: origin + navigation.domInteractive,
      painted: origin + paint.startTime,
    };
  });
}
