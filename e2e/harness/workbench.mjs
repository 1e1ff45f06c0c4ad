// What the workbench's end-to-end tests share: waiting for the workbench, and key presses typed
// through the X server as a user's keyboard makes them (GTK sees them first).
import { eventually } from './app-test.mjs';

export { xKeys } from './window.mjs';

export const waitForWorkbench = (app) =>
  eventually(() => app.run(() => document.readyState === 'complete' && !!document.querySelector('#statusbar .status-item.remote')));
