// One Xvfb display per test file, shared by its tests and stopped when the file ends.
import { spawn } from 'node:child_process';

let display;

export async function ensureDisplay() {
  if (process.env.KORVANE_E2E_DISPLAY) return process.env.KORVANE_E2E_DISPLAY;
  if (display) return display;
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  display = await new Promise((resolve, reject) => {
    let text = '';
    server.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    server.on('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
    server.on('error', reject);
  });
  // Nothing of Xvfb may keep the test process alive; it is stopped when the process exits.
  server.stdio[3].destroy();
  server.unref();
  process.on('exit', () => server.kill());
  return display;
}
