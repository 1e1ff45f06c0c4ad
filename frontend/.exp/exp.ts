import { readFileSync } from 'node:fs';
import ELK from 'elkjs/lib/elk.bundled.js';
import { readDomainModel } from '../src/views/domainModel/documents';
import { buildFlowTable } from '../src/views/domainModel/flowTable';
import { buildGraph } from '../src/views/domainModel/graph';
import { boxSize } from '../src/views/domainModel/boxSize';
import { elkGraph } from '../src/views/domainModel/elkGraph';

const measure = (t: string, b = false) => t.length * (b ? 7.2 : 6.6);
const sizes = process.argv[2].split(',').map(Number);
const set = process.argv[3];
for (const n of sizes) {
  const model = readDomainModel(JSON.parse(readFileSync(`/tmp/dm-exp/dm${n}.json`, 'utf8')));
  const modules = new Set(model.modules.map((m) => m.name));
  const graph = buildGraph({ model, usage: undefined, flows: buildFlowTable(model, undefined), modules, attributes: true, enumerations: false, eventHandlers: false, microflows: false, nanoflows: false });
  const elkIn = elkGraph(graph.nodes, graph.links, (node) => boxSize(node.name, node.rows, measure), (t) => measure(t) );
  if (set === 'full') elkIn.layoutOptions!['elk.layered.nodePlacement.strategy'] = 'NETWORK_SIMPLEX', delete elkIn.layoutOptions!['elk.layered.thoroughness'];
  if (set === 'quick') elkIn.layoutOptions!['elk.layered.nodePlacement.strategy'] = 'BRANDES_KOEPF', elkIn.layoutOptions!['elk.layered.thoroughness'] = '1';
  if (set === 'quick7') elkIn.layoutOptions!['elk.layered.nodePlacement.strategy'] = 'BRANDES_KOEPF', delete elkIn.layoutOptions!['elk.layered.thoroughness'];
  if (set === 'lin') elkIn.layoutOptions!['elk.layered.nodePlacement.strategy'] = 'LINEAR_SEGMENTS', elkIn.layoutOptions!['elk.layered.thoroughness'] = '1';
  const extra = process.argv[4] ? JSON.parse(process.argv[4]) : {};
  Object.assign(elkIn.layoutOptions!, extra);
  if (process.env.CHILD) for (const c of elkIn.children!) c.layoutOptions = { ...c.layoutOptions, ...JSON.parse(process.env.CHILD) };
  if (process.env.DUMP) (await import("node:fs")).writeFileSync("/tmp/dm-exp/g.json", JSON.stringify(elkIn));
  const elk = new (ELK as any)();
  const t0 = performance.now(); const c0 = process.cpuUsage();
  try {
    const out = await elk.layout(elkIn, process.env.LOG ? { logging: true, measureExecutionTime: true } : undefined);
    if (process.env.LOG) { const walk = (l: any, d: number) => { if (l.executionTime > 0.1) console.log(" ".repeat(d) + l.name + " " + (l.executionTime * 1000).toFixed(0)); for (const c of l.children ?? []) walk(c, d + 1); }; walk(out.logging, 0); }
    if (process.env.CHECK) { let none = 0; for (const e of out.edges) if (!e.sections?.length) none++; console.log('edges without sections', none, 'of', out.edges.length, 'size', out.width, out.height); }
    console.log(set, n, graph.nodes.length, graph.links.length, Math.round(performance.now() - t0), 'ms wall', Math.round((process.cpuUsage(c0).user + process.cpuUsage(c0).system)/1000), 'ms cpu');
  } catch (e) {
    console.log(set, n, 'failed', String((e as Error).message ?? e).slice(0, 100), Math.round(performance.now() - t0));
  }
}
