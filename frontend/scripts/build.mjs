// Builds the served files: the workbench script and the static files beside it.
// Usage: node scripts/build.mjs [--out <folder>]   (default: out/)
import * as esbuild from 'esbuild';
import { cpSync, mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { platformAliases } from './platform-modules.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const outIndex = process.argv.indexOf('--out');
const out = resolve(outIndex >= 0 ? process.argv[outIndex + 1] : join(root, 'out'));

mkdirSync(join(out, 'media'), { recursive: true });
cpSync(join(root, 'static'), out, { recursive: true });
const codicons = join(root, 'node_modules/@vscode/codicons/dist');
cpSync(join(codicons, 'codicon.css'), join(out, 'codicon.css'));
cpSync(join(codicons, 'codicon.ttf'), join(out, 'codicon.ttf'));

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
});
