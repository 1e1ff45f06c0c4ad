// The domain model view with names far too long to draw (group `names`): the hostile project's
// writer with every entity, attribute, association and extra module named in 10,000 characters,
// from the command to the first drawing, against the same project with names of 12 characters.
import { join } from 'node:path';
import { writeHostileProject } from '../../e2e/harness/hostile-project.mjs';
import { closeTab, openAndDraw } from './domainModel.mjs';
import { openProduct } from './product.mjs';

const ENTRIES = 120;
const LONG = 10000;

// The fields of the domain model's names; the rest stay short (the writer joins some into one text).
const NAMES = /^(en|at|as|mo)\d/;

/** A corpus of `ENTRIES` plain texts, whose names are `length` characters long. */
function plainCorpus(length) {
  const text = (tag, size) => `${tag} ${'Long name '.repeat(Math.ceil(size / 10))}`.slice(0, Math.max(size, tag.length));
  return Array.from({ length: ENTRIES }, (_, index) => ({
    name: `plain${index}`,
    kind: 'plain',
    make: (tag) => text(tag, NAMES.test(tag) ? length : 12),
  }));
}

export async function longNameFigures({ row, repeat, runs, scratch, log, launcher }) {
  const samples = {};
  for (const [key, length] of [
    ['long', LONG],
    ['short', 12],
  ]) {
    log(`domain model: ${ENTRIES} entities, names of ${length} characters`);
    const project = writeHostileProject(plainCorpus(length), join(scratch, `names-${key}`));
    const product = await openProduct({ launcher, args: [project.folder] });
    samples[key] = [];
    try {
      await repeat(runs, async () => {
        const m = await openAndDraw(product, project.mpr);
        log(`  opened to its drawing in ${Math.round(m.drawn - m.started)} ms, ${Math.round(m.drawn - m.model)} from the model in the view, layout ${Math.round(m.layout)}, before it ${Math.round(m.layoutStart - m.model)}, after it ${Math.round(m.drawn - m.layoutStart - m.layout)}`);
        samples[key].push(m.drawn - m.started);
        await closeTab(product);
        await new Promise((resolve) => setTimeout(resolve, 500));
      });
    } finally {
      await product.close();
    }
  }
  const warm = (values) => values.slice(-runs);
  row(`9 domain model opened to its drawing, ${ENTRIES} names of 10,000 characters`, warm(samples.long), warm(samples.short), 'ms', 'the same model, names of 12 characters');
}
