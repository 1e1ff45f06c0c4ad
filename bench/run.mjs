// The benchmarks: every figure of the host and the whole application beside its floor, measured
// in the same run, printed as one table. Run through bench/run.sh, which builds what it needs.
//   node bench/run.mjs [--runs N] [--only group,group]   groups: host cold bridge large assets watch memory quick flow domain graph names views answer
//   --rounds N: how many times the group views opens and closes every view (50)
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { ensureDisplay } from '../e2e/harness/display.mjs';
import { buildDir, repoRoot } from '../e2e/harness/paths.mjs';
import { flowFigures, largeFlowProject } from './app/flowOpen.mjs';
import { countEvents, eventCounts, execAnswer, fetchAll, fetchAnswer, roundTrips } from './app/page-work.mjs';
import { openPage } from './app/pages.mjs';
import { findDescendant, treeCpu, treeMemory } from './app/processes.mjs';
import { domainModelFigures, graphModeFigures } from './app/domainModel.mjs';
import { openProduct, startMarks } from './app/product.mjs';
import { quickInputFigures } from './app/quick-input.mjs';
import { viewMemoryFigure } from './app/view-memory.mjs';
import { domainAnswerFigure } from './app/domain-answer.mjs';
import { longNameFigures } from './app/longNames.mjs';
import { median, quantile, spread } from './app/stats.mjs';

const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at >= 0 ? process.argv[at + 1] : fallback;
};
const RUNS = Number(option('--runs', 10));
const WARMUPS = 2;
const groups = new Set(option('--only', 'host,cold,bridge,large,assets,watch,memory,quick,flow,domain,graph,names,views,answer').split(','));

const benchDir = join(buildDir, 'bench');
const tool = (name) => join(benchDir, name);
const qap = join(benchDir, 'qap', 'qap');
const launcher = join(repoRoot, 'bench', 'app', 'launch.sh');
const scratch = mkdtempSync(join(tmpdir(), 'korvane-bench-'));
const rows = [];

const log = (text) => process.stderr.write(`${text}\n`);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** One row: `product` and `floor` are the runs' values (paired by run); lower is better unless said. */
function row(figure, product, floor, unit, note = '') {
  const ratios = product.map((value, i) => value / floor[Math.min(i, floor.length - 1)]);
  rows.push({ figure, value: median(product), floor: median(floor), unit, ratio: median(product) / median(floor), spread: spread(ratios), note });
  log(`  ${figure}: ${median(product).toFixed(3)} ${unit} against ${median(floor).toFixed(3)} (${note})`);
}

async function repeat(runs, body) {
  const values = [];
  for (let i = 0; i < WARMUPS + runs; i++) {
    const value = await body(i);
    if (i >= WARMUPS) values.push(value);
  }
  return values;
}

// ---- in-process figures (Google Benchmark) -------------------------------------------------------

function makeTree(...args) {
  return execFileSync(tool('make-tree'), args, { encoding: 'utf8' }).trim();
}

function answerFile(megabytes) {
  // A domain model of the sample helper's large-project generator, about `megabytes` MB.
  const project = join(scratch, `project-${megabytes}`);
  const file = join(scratch, `answer-${megabytes}mb.json`);
  execFileSync(join(buildDir, 'sample', 'qap-make-project'), ['--out', project, '--entities', String(Math.round(megabytes * 800))], { stdio: 'ignore' });
  const json = execFileSync(join(buildDir, 'sample', 'qap'), ['dm', '-f', 'json', '-p', join(project, 'Large.mpr')], { maxBuffer: 1 << 30 });
  writeFileSync(file, json);
  rmSync(project, { recursive: true, force: true });
  return file;
}

function hostFigures(answer30) {
  log('making the trees (10,000 and 1,000,000 files, 10,000 folders)');
  const files10k = join(scratch, 'files10k');
  const files1m = join(scratch, 'files1m');
  const dirs10k = join(scratch, 'dirs10k');
  makeTree('files', files10k, '2', '10', '100');
  makeTree('files', files1m, '4', '10', '100');
  makeTree('dirs', dirs10k, '10000', '100');
  log('running host-bench');
  const out = join(scratch, 'host-bench.json');
  try {
    execFileSync(tool('host-bench'), [
      `--benchmark_repetitions=${RUNS}`,
      '--benchmark_min_warmup_time=0.2',
      '--benchmark_min_time=0.2',
      '--benchmark_enable_random_interleaving=true',
      `--benchmark_out=${out}`,
      '--benchmark_out_format=json',
    ], {
      stdio: ['ignore', 'ignore', 'inherit'],
      env: { ...process.env, KORVANE_BENCH_QAP: qap, KORVANE_BENCH_FILES10K: files10k, KORVANE_BENCH_FILES1M: files1m, KORVANE_BENCH_DIRS10K: dirs10k, KORVANE_BENCH_ANSWER: answer30 },
    });
  } finally {
    for (const tree of [files10k, files1m, dirs10k]) rmSync(tree, { recursive: true, force: true });
  }
  const toMs = { ns: 1e-6, us: 1e-3, ms: 1, s: 1e3 };
  const runs = {};
  for (const b of JSON.parse(readFileSync(out, 'utf8')).benchmarks) {
    if (b.run_type !== 'iteration' || b.error_occurred) continue;
    const [figure, side] = b.run_name.replace(/\/manual_time$/, '').split('/');
    ((runs[figure] ??= { product: [], floor: [] })[side] ??= []).push(b.real_time * toMs[b.time_unit]);
  }
  const labels = {
    'exec.trivial': ['4 exec of a trivial qap', 'posix_spawn + waitpid'],
    'exec.trivial.500mb': ['4 exec of a trivial qap, 500 MB more resident', 'posix_spawn + waitpid, same host'],
    'exec.stdout.100mb': ['4 exec collecting 100 MB of stdout', 'bare pipe read loop'],
    'findFiles.10k.cap': ['5 findFiles, 10,000 files, stops at the cap', 'bare readdir walk, same depth and cap'],
    'findFiles.1m.cap': ['5 findFiles, 1,000,000 files, stops at the cap', 'bare readdir walk, same depth and cap'],
    'findFiles.10k.all': ['5 findFiles, 10,000 files, nothing matches', 'bare readdir walk, same depth and cap'],
    'findFiles.1m.all': ['5 findFiles, 1,000,000 files, nothing matches', 'bare readdir walk, same depth and cap'],
    'asset.largest': ['6 largest script through the scheme handler', 'one copy of its bytes'],
    'watch.setup.10k': ['7 watch setup, 10,000 folders', 'bare readdir + inotify_add_watch loop'],
    'bridge.read.10mb': ['2 main-thread time of a 10 MB request', 'one copy of the message'],
  };
  for (const [figure, { product, floor }] of Object.entries(runs)) {
    const label = labels[figure] ?? (figure.startsWith('bridge.reply') ? [`3 reply script of a ${figure.split('.')[2].replace('mb', ' MB')} exec answer`, 'one copy of the output'] : [figure, 'floor']);
    row(label[0], product, floor, 'ms', label[1]);
  }
}

// ---- whole-application figures --------------------------------------------------------------------

async function floorPage(display) {
  return openPage({ program: tool('floor-webview'), display, launcher, firstMessage: true });
}

async function coldStart(display) {
  log('cold start');
  const floor = await repeat(RUNS, async () => {
    const page = await floorPage(display);
    await page.close();
    return page.firstMessageMs - page.startMs;
  });
  const marks = await repeat(RUNS, async () => {
    const product = await openProduct({ launcher });
    const m = await startMarks(product);
    await product.close();
    return { received: m.received - product.startMs, scriptsRun: m.scriptsRun - product.startMs, painted: m.painted - product.startMs };
  });
  row('1 start to the page received (its first script next)', marks.map((m) => m.received), floor, 'ms', "minimal program's start to its first message");
  row('1 start to the workbench script run', marks.map((m) => m.scriptsRun), floor, 'ms', "minimal program's start to its first message");
  row('1 start to the workbench drawn (first paint)', marks.map((m) => m.painted), floor, 'ms', "minimal program's start to its first message");
}

async function bridge(display) {
  log('bridge round trips');
  // The page's clock moves in whole milliseconds: one call of a few tenths of one is timed in
  // loops, long enough that one step of the clock is a few per cent of a loop.
  const LOOP = 50;
  const product = await openProduct({ launcher });
  const page = await floorPage(display);
  try {
    for (const [inFlight, label] of [[1, '1 in flight'], [1000, '1,000 in flight']]) {
      // Product and floor take turns, run by run, so that both see the machine as it is then.
      const ours = { p50: [], p99: [] };
      const floor = { p50: [], p99: [] };
      await repeat(RUNS, async (i) => {
        const sides = [[ours, () => product.run(roundTrips, false, inFlight, 50, LOOP)], [floor, () => page.run(roundTrips, true, inFlight, 50, LOOP)]];
        for (const [into, measure] of i % 2 ? sides.reverse() : sides) {
          const samples = await measure();
          if (i < WARMUPS) continue;
          into.p50.push(quantile(samples, 0.5));
          into.p99.push(quantile(samples, 0.99));
        }
      });
      const how = inFlight === 1 ? ` (per call, loops of ${LOOP})` : '';
      row(`2 bridge round trip, ${label}, p50${how}`, ours.p50, floor.p50, 'ms', 'minimal program answering straight back');
      row(`2 bridge round trip, ${label}, p99${how}`, ours.p99, floor.p99, 'ms', 'minimal program answering straight back');
    }
  } finally {
    await page.close();
    await product.close();
  }
}

async function largeAnswers(files) {
  log('large answers');
  const product = await openProduct({ launcher, state: {} });
  try {
    for (const file of files) {
      const name = `answer-${statSync(file).size}.json`;
      const copy = join(product.app.storage, name);
      writeFileSync(copy, readFileSync(file));
      const url = `qap://qap.localhost/file?path=${encodeURIComponent(copy)}`;
      const size = (statSync(file).size / 1e6).toFixed(1);
      const ours = await repeat(RUNS, () => product.run(execAnswer, qap, copy));
      const floor = await repeat(RUNS, () => product.run(fetchAnswer, url));
      row(`3 exec answer of ${size} MB JSON to its parsed value`, ours.map((o) => o.parsed), floor, 'ms', 'fetch + JSON.parse of the same bytes from the scheme');
      row(`3   of which until the answer arrived`, ours.map((o) => o.answered), floor, 'ms', 'fetch + JSON.parse of the same bytes from the scheme');
      rmSync(copy);
    }
  } finally {
    await product.close();
  }
}

async function assetBundle(display) {
  log('asset serving');
  const frontend = join(buildDir, 'frontend');
  const names = execFileSync('find', ['.', '-type', 'f'], { cwd: frontend, encoding: 'utf8' }).trim().split('\n').map((n) => n.slice(2));
  const served = names.filter((n) => !n.endsWith('.map'));
  const pageFile = join(scratch, 'assets.html');
  writeFileSync(pageFile, '<!DOCTYPE html><html><head><meta charset="utf-8"></head><body><script>__bench.post("ready 0")</script></body></html>');
  const page = await openPage({ program: tool('asset-page'), args: [`file://${pageFile}`], display, launcher });
  try {
    const scheme = served.map((n) => `qap://qap.localhost/${n}`);
    const files = served.map((n) => `file://${join(frontend, n)}`);
    const ours = await repeat(RUNS, async () => median(await page.run(fetchAll, scheme, 5)));
    const floor = await repeat(RUNS, async () => median(await page.run(fetchAll, files, 5)));
    row(`6 whole bundle (${served.length} files) over the scheme`, ours, floor, 'ms', 'the same files from file://, same page');
  } finally {
    await page.close();
  }
}

async function watcherBurst(display) {
  const queue = Number(readFileSync('/proc/sys/fs/inotify/max_queued_events', 'utf8'));
  const count = 4 * queue;
  log(`watcher burst: ${count} writes, four times max_queued_events`);
  const folder = join(scratch, 'burst');
  makeTree('flat', folder, String(count));
  const product = await openProduct({ launcher, args: [folder] });
  const reached = [];
  const cpu = [];
  const webCpu = [];
  try {
    const web = findDescendant(product.hostPid, 'WebKitWebProces');
    await product.run(countEvents);
    for (let i = 0; i < WARMUPS + RUNS; i++) {
      await product.run(countEvents);
      const before = treeCpu(product.hostPid);
      makeTree('burst', folder, String(count));
      let counts;
      do {
        await sleep(500);
        counts = await product.run(eventCounts);
      } while (counts.quietMs < 1500);
      const after = treeCpu(product.hostPid);
      if (i < WARMUPS) continue;
      reached.push(counts.paths);
      if (counts.events !== counts.paths) log(`  ${counts.events - counts.paths} paths came more than once`);
      cpu.push(after[product.hostPid].cpuMs - before[product.hostPid].cpuMs);
      if (web) webCpu.push(after[web.pid].cpuMs - before[web.pid].cpuMs);
    }
  } finally {
    await product.close();
  }
  const floorSeen = [];
  const floorCpu = [];
  for (let i = 0; i < WARMUPS + RUNS; i++) {
    const reader = spawn(tool('inotify-reader'), [folder, String(count)], { stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    reader.stdout.on('data', (chunk) => {
      text += chunk;
    });
    while (!text.includes('watching')) await sleep(10);
    makeTree('burst', folder, String(count));
    await new Promise((resolve) => reader.once('exit', resolve));
    const result = JSON.parse(text.split('\n')[1]);
    if (i < WARMUPS) continue;
    floorSeen.push(result.seen);
    floorCpu.push(result.cpuMs);
  }
  rmSync(folder, { recursive: true, force: true });
  row(`7 burst of ${count} writes: changed paths that reach the page`, reached, reached.map(() => count), 'paths', `paths changed (a bare reader saw ${median(floorSeen)})`);
  row('7 burst: host CPU time to deliver it', cpu, floorCpu, 'ms', 'CPU time of a bare inotify reader');
  if (webCpu.length) row('7 burst: web process CPU time for the events', webCpu, floorCpu, 'ms', 'CPU time of a bare inotify reader');
}

async function memory(display, answer3) {
  log('memory');
  const samples = async (pid) => {
    const values = [];
    for (let i = 0; i < RUNS; i++) {
      values.push(treeMemory(pid).total);
      await sleep(300);
    }
    return values;
  };
  const page = await floorPage(display);
  await sleep(3000);
  const floor = await samples(page.pid);
  await page.close();
  const product = await openProduct({ launcher });
  try {
    await sleep(3000);
    const idle = await samples(product.hostPid);
    log(`  product processes: ${treeMemory(product.hostPid).parts.map((p) => `${p.name} ${p.mb.toFixed(0)} MB`).join(', ')}`);
    await product.run(async (qap, file) => {
      for (let i = 0; i < 1000; i += 4) {
        await Promise.all([0, 1, 2, 3].map(() => hostRequest('exec', { file: qap, args: ['cat', file] }).then((a) => JSON.parse(a.stdout))));
      }
      return true;
    }, qap, answer3);
    await sleep(3000);
    const busy = await samples(product.hostPid);
    log(`  after 1,000 answers: ${treeMemory(product.hostPid).parts.map((p) => `${p.name} ${p.mb.toFixed(0)} MB`).join(', ')}`);
    row('8 resident memory of all processes, idle', idle, floor, 'MB', 'the minimal program, idle');
    row(`8 resident memory after 1,000 answers of ${(statSync(answer3).size / 1e6).toFixed(1)} MB`, busy, floor, 'MB', 'the minimal program, idle');
  } finally {
    await product.close();
  }
}

async function flowView() {
  log('the flow view');
  const folder = join(scratch, 'large-flow');
  const mpr = largeFlowProject(buildDir, folder);
  const product = await openProduct({ launcher, args: [folder] });
  try {
    await flowFigures({ product, mpr, runs: RUNS, repeat, row });
  } finally {
    await product.close();
  }
}

// ---- the table ---------------------------------------------------------------------------------------

function format(value) {
  if (!Number.isFinite(value)) return '-';
  const magnitude = Math.abs(value);
  return magnitude >= 100 ? value.toFixed(0) : magnitude >= 10 ? value.toFixed(1) : magnitude >= 1 ? value.toFixed(2) : value.toFixed(3);
}

function printTable() {
  const header = ['figure', 'value', 'floor', 'unit', 'ratio', 'spread', 'floor is'];
  const lines = rows.map((r) => [r.figure, format(r.value), format(r.floor), r.unit, `${r.ratio.toFixed(2)}x`, `±${(r.spread * 50).toFixed(0)}%`, r.note]);
  const widths = header.map((h, i) => Math.max(h.length, ...lines.map((l) => l[i].length)));
  const render = (cells) => `| ${cells.map((c, i) => (i === 0 || i === 6 ? c.padEnd(widths[i]) : c.padStart(widths[i]))).join(' | ')} |`;
  console.log(render(header));
  console.log(`|${widths.map((w, i) => (i === 0 || i === 6 ? '-'.repeat(w + 2) : `${'-'.repeat(w + 1)}:`)).join('|')}|`);
  for (const line of lines) console.log(render(line));
  console.log(`\nMedians of ${RUNS} runs after ${WARMUPS} warm-ups (Google Benchmark: ${RUNS} repetitions after a warm-up); ` +
    'spread: half the interquartile range of the per-run ratios, as a share of the ratio.');
}

try {
  const display = groups.has('host') && groups.size === 1 ? null : await ensureDisplay();
  const needAnswers = ['host', 'large', 'memory'].some((g) => groups.has(g));
  const answers = needAnswers ? [answerFile(3), answerFile(30)] : [];
  if (groups.has('host')) hostFigures(answers[1]);
  if (groups.has('cold')) await coldStart(display);
  if (groups.has('bridge')) await bridge(display);
  if (groups.has('large')) await largeAnswers(answers);
  if (groups.has('assets')) await assetBundle(display);
  if (groups.has('watch')) await watcherBurst(display);
  if (groups.has('memory')) await memory(display, answers[0]);
  if (groups.has('quick')) await quickInputFigures({ row, runs: RUNS, launcher, scratch, log });
  if (groups.has('flow')) await flowView();
  const figures = { row, repeat: (runs, body) => repeat(runs, body).then(() => {}), runs: RUNS, scratch, log, launcher };
  if (groups.has('domain')) await domainModelFigures(figures);
  if (groups.has('graph')) await graphModeFigures(figures);
  if (groups.has('names')) await longNameFigures(figures);
  if (groups.has('views')) await viewMemoryFigure({ row, runs: RUNS, launcher, scratch, log, rounds: Number(option('--rounds', 50)) });
  if (groups.has('answer')) await domainAnswerFigure(figures);
} catch (error) {
  log(`the run stopped: ${error.stack ?? error}`);
  process.exitCode = 1;
} finally {
  rmSync(scratch, { recursive: true, force: true });
  printTable();
}
process.exit();
