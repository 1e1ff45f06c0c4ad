// Stress, outside the suite: the real application saves its state in a loop and is killed with
// SIGKILL at a random moment, again and again, on one data folder. After every kill state.json
// must be there and hold one complete state.
//   node stress/kill-while-saving.mjs [rounds]
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from '../harness/app.mjs';
import { appBinary } from '../harness/paths.mjs';

const rounds = Number(process.argv[2] ?? 30);
const root = mkdtempSync(join(tmpdir(), 'korvane-kill-'));
const project = join(root, 'Shop');
mkdirSync(project);
const configHome = join(root, 'config');
const stateFile = join(configHome, 'Korvane Companion', 'state.json');
const PADDING = 200000;

function fault() {
  if (!existsSync(stateFile)) return 'state.json is missing';
  let state;
  try {
    state = JSON.parse(readFileSync(stateFile, 'utf8'));
  } catch (error) {
    return `state.json is not JSON: ${error.message}`;
  }
  if (state.folder !== project) return 'state.json lacks the folder';
  if (typeof state.save !== 'number' || state.global?.padding !== 'p'.repeat(PADDING + (state.save % 1000))) return 'state.json holds a torn state';
  return null;
}

let faults = 0;
let saves = 0;
const started = Date.now();
for (let round = 0; round < rounds; round++) {
  const app = await launchApp({ args: [project], env: { XDG_CONFIG_HOME: configHome } });
  try {
    await app.run(() => document.readyState === 'complete');
    // The loop runs on in the page until the process is killed.
    await app.driver.executeScript(`
      (async () => {
        for (let save = 0; ; save++) {
          await hostRequest('saveState', { state: { global: { padding: 'p'.repeat(${PADDING} + (save % 1000)) }, round: ${round}, save } });
        }
      })();`);
    await new Promise((r) => setTimeout(r, 150 + Math.random() * 600));
    const pid = execFileSync('pgrep', ['-n', '-f', `^${appBinary} ${project}$`]).toString().trim();
    execFileSync('kill', ['-KILL', pid]);
    await new Promise((r) => setTimeout(r, 100));
    const found = fault();
    if (found) {
      faults++;
      console.log(`round ${round}: ${found}`);
    } else {
      const state = JSON.parse(readFileSync(stateFile, 'utf8'));
      if (state.round === round) saves += state.save + 1;
    }
  } finally {
    await app.close();
  }
}
console.log(`kill while saving: ${rounds} rounds of the app killed with SIGKILL mid-loop, ${saves} saves completed in all, ${faults} faults, ${Math.round((Date.now() - started) / 1000)} s`);
rmSync(root, { recursive: true, force: true });
process.exit(faults === 0 ? 0 : 1);
