// The domain model view's figures, on projects of the sample generator (modules of 25 entities):
// opening to the first drawing (from the command, and from the model's arrival in the view)
// against ELK's layout alone in the same page, the workbench page's longest task while a
// 2,000-entity model is laid out and from the command to the drawing painted, the frame time of a pan (group `domain`), and graph mode's time
// per tick against bare d3-force with the same forces (group `graph`). The view marks its own
// phases (`domainModel:model`, `domainModel:layout`, `domainModel:drawn`, `domainModel:tick`).
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { eventually } from '../../e2e/harness/app-test.mjs';
import { buildDir, repoRoot } from '../../e2e/harness/paths.mjs';
import { inView } from '../../e2e/harness/views.mjs';
import { openProduct } from './product.mjs';

/** How long after the view's drawn mark the span of the longest task runs on: the last paints. */
const AFTER_DRAWN_MS = 500;

/** A generated project of `entities` entities in modules of 25; gives its .mpr. */
export function generatedProject(scratch, entities) {
  const folder = join(scratch, `domain-${entities}`);
  execFileSync(join(buildDir, 'sample', 'qap-make-project'), ['--out', folder, '--entities', String(entities), '--modules', String(Math.max(1, entities / 25))], { stdio: 'ignore' });
  return { folder, mpr: join(folder, 'Large.mpr') };
}

/** In the workbench page: records the gaps of a task loop, the longest tasks on its thread. */
function startTaskProbe() {
  const gaps = [];
  let last = performance.now();
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    const now = performance.now();
    if (now - last > 20) gaps.push([performance.timeOrigin + last, now - last]);
    last = now;
    if (!window.__taskProbeStop) setTimeout(() => channel.port2.postMessage(0), 1);
  };
  window.__taskProbeStop = false;
  window.__taskGaps = gaps;
  channel.port2.postMessage(0);
  return true;
}

/** Opens the project's domain model and waits for its drawing; gives the epoch ms of the start. */
export async function openAndDraw(product, mpr) {
  const started = await product.run((mpr) => {
    const at = performance.timeOrigin + performance.now();
    window.__qapWorkbench.executeCommand('qap.openDomainModel', mpr).catch(() => {});
    return at;
  }, mpr);
  const marks = await eventually(
    () =>
      inView(product.app, () => {
        const drawn = performance.getEntriesByName('domainModel:drawn')[0];
        const layout = performance.getEntriesByName('domainModel:layout')[0];
        const model = performance.getEntriesByName('domainModel:model')[0];
        if (!drawn || !layout || !model) return false;
        const origin = performance.timeOrigin;
        return { drawn: origin + drawn.startTime, model: origin + model.startTime, layoutStart: origin + layout.startTime, layout: layout.duration };
      }),
    { timeout: 600000, interval: 100 },
  );
  return { started, ...marks };
}

export const closeTab = (product) => product.run(() => window.__qapWorkbench.editors().closeActiveEditor() ?? true);

/** In the view: the median frame interval at rest, then while the background is dragged. */
function panFrames(frames) {
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const surface = document.querySelector('.diagram-surface');
  const box = surface.getBoundingClientRect();
  const x0 = box.left + box.width / 2;
  const y0 = box.top + box.height / 2;
  const run = (count, each) =>
    new Promise((resolve) => {
      const gaps = [];
      let last = performance.now();
      let i = 0;
      const step = (now) => {
        gaps.push(now - last);
        last = now;
        if (i++ >= count) return resolve(median(gaps.slice(2)));
        each(i);
        requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    });
  const mouse = (type, target, x, y) => target.dispatchEvent(new MouseEvent(type, { clientX: x, clientY: y, button: 0, bubbles: true, view: window }));
  return run(frames, () => {}).then(async (idle) => {
    mouse('mousedown', surface, x0, y0);
    const pan = await run(frames, (i) => mouse('mousemove', window, x0 + (i % 40) * 6 - 120, y0 + (i % 20) * 2));
    mouse('mouseup', window, x0, y0);
    return { idle, pan };
  });
}

export async function domainModelFigures({ row, repeat, runs, scratch, log, launcher }) {
  const opened = {};
  for (const entities of [200, 500, 2000]) {
    log(`domain model: ${entities} entities`);
    const project = generatedProject(scratch, entities);
    const product = await openProduct({ launcher, args: [project.folder] });
    const samples = { open: [], inView: [], layout: [], pan: [], idle: [], task: [], whole: [], quiet: [] };
    try {
      await product.app.driver.manage().setTimeouts({ script: 900000, pageLoad: 20000 });
      await repeat(runs, async (i) => {
        if (entities === 2000) {
          // The workbench page at rest first: the floor of its longest task.
          await product.run(startTaskProbe);
          await new Promise((resolve) => setTimeout(resolve, 3000));
          const quiet = await product.run(() => Math.max(0, ...window.__taskGaps.map(([, d]) => d)));
          await product.run(() => (window.__taskGaps.length = 0));
          samples.quiet.push(quiet);
        }
        const m = await openAndDraw(product, project.mpr);
        if (entities === 2000) {
          // The drawing's last slices render after its mark: the span runs on past it.
          await new Promise((resolve) => setTimeout(resolve, AFTER_DRAWN_MS + 500));
          const tasks = await product.run(() => {
            window.__taskProbeStop = true;
            return window.__taskGaps;
          });
          const during = (from, to) => Math.max(0, ...tasks.filter(([at, d]) => at + d > from && at < to).map(([, d]) => d));
          samples.task.push(during(m.layoutStart, m.layoutStart + m.layout));
          samples.whole.push(during(m.started, m.drawn + AFTER_DRAWN_MS));
        }
        samples.open.push(m.drawn - m.started);
        samples.inView.push(m.drawn - m.model);
        samples.layout.push(m.layout);
        if (entities >= 500) {
          await new Promise((resolve) => setTimeout(resolve, 1500));
          const frames = await inView(product.app, panFrames, 60);
          samples.pan.push(frames.pan);
          samples.idle.push(frames.idle);
        }
        await closeTab(product);
        await new Promise((resolve) => setTimeout(resolve, 500));
        return i;
      });
    } finally {
      await product.close();
    }
    const warm = (values) => values.slice(-runs);
    row(`9 domain model opened to its drawing, ${entities} entities`, warm(samples.open), warm(samples.layout), 'ms', 'ELK layout alone, same page, same run');
    row(`9 domain model: the model in the view to its drawing, ${entities} entities`, warm(samples.inView), warm(samples.layout), 'ms', 'ELK layout alone, same page, same run');
    if (samples.pan.length) row(`9 domain model: frame of a pan, ${entities} entities`, warm(samples.pan), warm(samples.idle), 'ms', 'frame interval of the same view at rest');
    if (samples.task.length) {
      row('9 workbench longest task during a 2,000-entity layout', warm(samples.task), warm(samples.quiet), 'ms', 'longest task of the page at rest, 3 s');
      row('9 workbench longest task, 2,000 entities from the command to drawn and painted', warm(samples.whole), warm(samples.quiet), 'ms', 'longest task of the page at rest, 3 s');
    }
    opened[entities] = samples;
  }
  return opened;
}

/** d3-force and what it needs, as the scripts of their npm packages, to run bare in the view's page. */
function d3ForceSource() {
  const modules = join(repoRoot, 'frontend', 'node_modules');
  return ['d3-dispatch', 'd3-quadtree', 'd3-timer', 'd3-force'].map((name) => readFileSync(join(modules, name, 'dist', `${name}.min.js`), 'utf8')).join(';\n');
}

/**
 * The mean of the middle half: the page's clock counts whole milliseconds, so a median of ticks
 * moves in steps of one, and a plain mean goes with the odd collection.
 */
function middleMean(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.slice(Math.floor(sorted.length / 4), Math.ceil((sorted.length * 3) / 4));
  return middle.reduce((sum, value) => sum + value, 0) / middle.length;
}

export async function graphModeFigures({ row, repeat, runs, scratch, log, launcher }) {
  log('domain model: graph mode, 1,000 nodes');
  const project = generatedProject(scratch, 1000);
  const product = await openProduct({ launcher, args: [project.folder] });
  const ours = [];
  const bare = [];
  try {
    await product.app.driver.manage().setTimeouts({ script: 900000, pageLoad: 20000 });
    await openAndDraw(product, project.mpr);
    await inView(product.app, () => {
      document.querySelector('#as-graph').click();
      return true;
    });
    await eventually(() => inView(product.app, () => performance.getEntriesByName('domainModel:drawn').length > 1), { timeout: 600000, interval: 200 });
    // The bare simulation: d3-force's own scripts in the page, the view's forces on its bodies.
    const bareTick = `async () => {
      ${d3ForceSource()};
      const d3 = window.d3;
      // The circles as drawn: the centre from the transform, the radius from the content key.
      const nodes = [...document.querySelectorAll('#diagram g.disc')].map((g) => {
        const [x, y] = /translate\\(([^,\\s]+)[,\\s]+([^)\\s]+)/.exec(g.getAttribute('transform')).slice(1).map(Number);
        return { id: g.getAttribute('data-id'), radius: Number(g.getAttribute('data-key').split('\\n')[3]), x, y };
      });
      const ids = new Set(nodes.map((n) => n.id));
      const lines = [...document.querySelectorAll('#diagram g.line')].map((g) => g.__data__).filter((l) => l && l.source !== l.target && ids.has(l.source) && ids.has(l.target));
      const simulation = d3.forceSimulation(nodes).stop()
        .force('link', d3.forceLink(lines.map((l) => ({ source: l.source, target: l.target }))).id((n) => n.id).distance((l) => l.source.radius + l.target.radius + 60))
        .force('charge', d3.forceManyBody().strength((n) => -250 - 16 * n.radius).distanceMax(900))
        .force('collide', d3.forceCollide().radius((n) => n.radius + 12).iterations(2))
        .force('x', d3.forceX(0).strength(0.05))
        .force('y', d3.forceY(0).strength(0.07))
        .alpha(0.3).alphaTarget(0.3);
      const times = [];
      for (let i = 0; i < 60; i++) {
        const start = performance.now();
        simulation.tick();
        times.push(performance.now() - start);
      }
      return { nodes: nodes.length, tick: (${middleMean})(times) };
    }`;
    // Ours: a circle dragged keeps the simulation ticking; the view measures what each tick adds.
    const dragTicks = (middleMean) =>
      new Promise((resolve) => {
        performance.clearMeasures('domainModel:tick');
        const discs = [...document.querySelectorAll('#diagram g.disc')];
        const disc = discs[Math.floor(discs.length / 2)].querySelector('.body');
        const box = disc.getBoundingClientRect();
        const x0 = box.left + box.width / 2;
        const y0 = box.top + box.height / 2;
        const mouse = (type, target, x) => target.dispatchEvent(new MouseEvent(type, { clientX: x, clientY: y0, button: 0, bubbles: true, view: window }));
        mouse('mousedown', disc, x0);
        let i = 0;
        const step = () => {
          mouse('mousemove', window, x0 + 10 + (i % 30) * 2);
          if (++i < 90) requestAnimationFrame(step);
          else {
            mouse('mouseup', window, x0);
            const measures = performance.getEntriesByName('domainModel:tick');
            const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;
            // What a tick wrote, so that a change in the figure can be told from a change in the work.
            const written = (field) => median(measures.map((m) => m.detail?.[field] ?? NaN));
            // Every tenth tick also places the names; the others are the ticks the figure is of.
            const moving = measures.filter((m) => !m.detail?.names).map((m) => m.duration);
            resolve({ ticks: moving.length, added: middleMean(moving), circles: written('circles'), lines: written('lines') });
          }
        };
        requestAnimationFrame(step);
      });
    await repeat(runs, async () => {
      const floor = await inView(product.app, bareTick);
      const added = await inView(product.app, `() => (${dragTicks})(${middleMean})`);
      if (!(added.ticks > 0)) throw new Error('dragging a circle ran no ticks');
      log(`graph mode: ${floor.nodes} circles, bare tick ${floor.tick.toFixed(2)} ms, ${added.ticks} ticks of the view adding ${added.added.toFixed(2)} ms, writing ${added.circles} circles and ${added.lines} lines`);
      bare.push(floor.tick);
      ours.push(floor.tick + added.added);
      await new Promise((resolve) => setTimeout(resolve, 1500));
    });
  } finally {
    await product.close();
  }
  row('9 domain model graph mode: time per tick, 1,000 nodes', ours.slice(-runs), bare.slice(-runs), 'ms', 'bare d3-force tick, same forces, same page');
}
