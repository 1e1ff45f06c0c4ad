// Compiles every test file under test/ into .test-build/ for node's test runner.
import * as esbuild from 'esbuild';
import { readdirSync, rmSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { frameScriptDefine, webviewFrameScript } from './frame-script.mjs';
import { platformAliases } from './platform-modules.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const out = join(root, '.test-build');
rmSync(out, { recursive: true, force: true });

function testFiles(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return testFiles(path);
    return entry.name.endsWith('.test.ts') ? [path] : [];
  });
}

const alias = platformAliases(root);
const entryPoints = Object.fromEntries(
  testFiles(join(root, 'test')).map((file) => [relative(join(root, 'test'), file).replace(/\.ts$/, ''), file]),
);
await esbuild.build({
  entryPoints,
  outdir: out,
  outExtension: { '.js': '.mjs' },
  bundle: true,
  format: 'esm',
  platform: 'node',
  target: 'node20',
  packages: 'external',
  sourcemap: 'inline',
  logLevel: 'warning',
  alias,
  define: frameScriptDefine(await webviewFrameScript(root)),
});
