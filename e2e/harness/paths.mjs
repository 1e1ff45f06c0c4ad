import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const repoRoot = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const buildDir = resolve(process.env.KORVANE_BUILD_DIR ?? join(repoRoot, 'build'));
export const appBinary = join(buildDir, 'bin', 'korvane-companion');
export const sampleQapDir = join(buildDir, 'sample');
export const sampleProject = join(repoRoot, 'sample', 'project');
export const artifactsDir = join(repoRoot, 'e2e', 'artifacts');
