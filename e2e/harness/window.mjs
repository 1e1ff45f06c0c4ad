// The application's X window as the X server sees it, through xdotool: for what the page cannot
// tell, such as the window's size and place, and for input that must pass through GTK.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);
const xdotool = async (app, ...args) => (await run('xdotool', args, { env: { ...process.env, DISPLAY: app.display } })).stdout;

/** The id of the app's main window (GTK's hidden leader window has the same name). */
export async function appWindow(app) {
  const ids = (await xdotool(app, 'search', '--onlyvisible', '--name', 'Korvane Companion')).trim().split('\n');
  return ids.pop();
}

/** {x, y, width, height} of the app's main window. */
export async function windowGeometry(app) {
  const shell = await xdotool(app, 'getwindowgeometry', '--shell', await appWindow(app));
  const value = (name) => Number(shell.match(new RegExp(`^${name}=(-?\\d+)$`, 'm'))[1]);
  return { x: value('X'), y: value('Y'), width: value('WIDTH'), height: value('HEIGHT') };
}

/** Moves and resizes the window as a window manager would for a user's drag. */
export async function placeWindow(app, { x, y, width, height }) {
  const window = await appWindow(app);
  await xdotool(app, 'windowsize', window, String(width), String(height));
  await xdotool(app, 'windowmove', window, String(x), String(y));
}

/** Key presses typed through the X server as a user's keyboard makes them (GTK sees them first). */
export async function xKeys(app, ...keys) {
  const window = await appWindow(app);
  await xdotool(app, 'windowfocus', '--sync', window);
  for (const key of keys) await xdotool(app, 'key', '--clearmodifiers', key);
}
