// Builds the served files: the workbench script, the view scripts with their style sheet, and the
// static files beside them.
// Usage: node scripts/build.mjs [--out <folder>]   (default: out/)
import * as esbuild from 'esbuild';
import { cpSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { frameScriptDefine, HASH_PLACEHOLDER, webviewFrameScript } from './frame-script.mjs';
import { platformAliases } from './platform-modules.mjs';
import { styleSections, viewBoundary, viewEntries } from './view-entries.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const outIndex = process.argv.indexOf('--out');
const out = resolve(outIndex >= 0 ? process.argv[outIndex + 1] : join(root, 'out'));

mkdirSync(join(out, 'media'), { recursive: true });
mkdirSync(join(out, 'dist'), { recursive: true });
cpSync(join(root, 'static'), out, { recursive: true });
const frame = await webviewFrameScript(root);
const page = readFileSync(join(root, 'static/index.html'), 'utf8');
if (page.split(HASH_PLACEHOLDER).length !== 2) throw new Error(`index.html's policy must hold ${HASH_PLACEHOLDER} once`);
writeFileSync(join(out, 'index.html'), page.replace(HASH_PLACEHOLDER, frame.source));
const codicons = join(root, 'node_modules/@vscode/codicons/dist');
cpSync(join(codicons, 'codicon.css'), join(out, 'codicon.css'));
cpSync(join(codicons, 'codicon.ttf'), join(out, 'codicon.ttf'));

cpSync(join(root, 'node_modules/elkjs/lib/elk-worker.min.js'), join(out, 'dist/elk-worker.js'));

const alias = platformAliases(root);
await esbuild.build({
  entryPoints: { workbench: join(root, 'src/workbench/main.ts') },
  outdir: out,
  bundle: true,
  format: 'iife',
  target: 'es2022',
  platform: 'browser',
  sourcemap: false,
  legalComments: 'none',
  logLevel: 'warning',
  alias,
  define: frameScriptDefine(frame),
});

await esbuild.build({
  entryPoints: Object.fromEntries(Object.entries(viewEntries).map(([name, file]) => [name, join(root, file)])),
  outdir: join(out, 'dist'),
  bundle: true,
  format: 'iife',
  target: 'es2022',
  platform: 'browser',
  sourcemap: false,
  legalComments: 'none',
  logLevel: 'warning',
  plugins: [viewBoundary(root)],
});

writeFileSync(join(out, 'dist/webview.css'), styleSections(root).map((file) => readFileSync(file, 'utf8')).join('\n'));
