// What the workbench's end-to-end tests share: waiting for the workbench, and key presses typed
// through the X server as a user's keyboard makes them (GTK sees them first).
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { eventually } from './app-test.mjs';

const run = promisify(execFile);

export const waitForWorkbench = (app) =>
  eventually(() => app.run(() => document.readyState === 'complete' && !!document.querySelector('#statusbar .status-item.remote')));

export async function xKeys(app, ...keys) {
  const env = { ...process.env, DISPLAY: app.display };
  const { stdout } = await run('xdotool', ['search', '--name', 'Korvane Companion'], { env });
  const window = stdout.trim().split('\n').pop();
  await run('xdotool', ['windowfocus', '--sync', window], { env });
  for (const key of keys) await run('xdotool', ['key', '--clearmodifiers', key], { env });
}
