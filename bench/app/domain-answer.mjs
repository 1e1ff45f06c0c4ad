// A domain model answer of about 3 MB, from the request to open the view to its first drawing,
// against the two things no drawing of it can skip, measured in the same run: the `exec` of the
// same qap command alone, from the workbench page, and the view's own ELK layout of it.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { sampleQapDir } from '../../e2e/harness/paths.mjs';
import { closeTab, generatedProject, openAndDraw } from './domainModel.mjs';
import { openProduct } from './product.mjs';
import { median } from './stats.mjs';

// The generator's entities come to about 1.25 kB each in the answer.
const ENTITIES = 2400;

/** In the workbench page: ms of one exec of `args` to its answer, and the answer's size. */
export async function execAlone(file, args) {
  const start = performance.now();
  const answer = await hostRequest('exec', { file, args, cwd: null, input: '' });
  const ms = performance.now() - start;
  if (answer.code !== 0) throw new Error(`qap ${args.join(' ')} failed: ${answer.stderr}`);
  return { ms, bytes: new TextEncoder().encode(answer.stdout).length };
}

/** The domain model figure of the group `answer` of bench/run.mjs. */
export async function domainAnswerFigure({ row, repeat, runs, scratch, log, launcher }) {
  const project = generatedProject(scratch, ENTITIES);
  const qap = join(sampleQapDir, 'qap');
  const args = ['dm', '-f', 'json', '-p', project.mpr];
  const size = execFileSync(qap, args, { maxBuffer: 1 << 28 }).length / 1e6;
  log(`domain model answer of ${size.toFixed(1)} MB (${ENTITIES} entities): request to first drawing`);
  const product = await openProduct({ launcher, args: [project.folder] });
  const ours = [];
  const floor = [];
  const parts = { exec: [], layout: [] };
  try {
    await repeat(runs, async (i) => {
      const exec = await product.run(execAlone, qap, args);
      const opened = await openAndDraw(product, project.mpr);
      await closeTab(product);
      await new Promise((resolve) => setTimeout(resolve, 500));
      ours.push(opened.drawn - opened.started);
      floor.push(exec.ms + opened.layout);
      parts.exec.push(exec.ms);
      parts.layout.push(opened.layout);
      return i;
    });
  } finally {
    await product.close();
  }
  const warm = (values) => values.slice(-runs);
  log(`  exec alone ${median(warm(parts.exec)).toFixed(0)} ms, layout alone ${median(warm(parts.layout)).toFixed(0)} ms`);
  row(`9 domain model answer of ${size.toFixed(1)} MB: request to first drawing`, warm(ours), warm(floor), 'ms', 'its exec alone + the layout alone, same run');
}
