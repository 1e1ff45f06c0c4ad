// One application start at a time on the machine, across every test process (the repeat script's
// runs side by side, another suite beside them). A start looks up a free port for its driver, and
// the driver looks one up the same way for the browser's inspector server: a port is found free,
// let go, and taken only later. Two starts at the same moment can be given the same port; both
// drivers then drive one application, and the other one's test waits for ever (seen under load).
import { closeSync, openSync, readFileSync, rmSync, statSync, writeSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const LOCK = join(tmpdir(), 'korvane-e2e-launch.lock');
/** A start takes a second or two; a lock older than this was left by a process that hung. */
const STALE_MS = 60000;
const token = `${process.pid} ${Math.random().toString(36).slice(2)}`;

export async function oneStartAtATime(start) {
  await acquire();
  try {
    return await start();
  } finally {
    release();
  }
}

async function acquire() {
  for (;;) {
    try {
      const fd = openSync(LOCK, 'wx');
      writeSync(fd, token);
      closeSync(fd);
      process.once('exit', release);
      return;
    } catch (error) {
      if (error.code !== 'EEXIST') throw error;
    }
    if (isStale()) rmSync(LOCK, { force: true });
    else await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

function release() {
  process.removeListener('exit', release);
  try {
    if (readFileSync(LOCK, 'utf8') === token) rmSync(LOCK, { force: true });
  } catch {
    // already gone
  }
}

/** Held by a process that has ended, or for far longer than a start takes. */
function isStale() {
  try {
    const [pid] = readFileSync(LOCK, 'utf8').split(' ');
    if (Date.now() - statSync(LOCK).mtimeMs > STALE_MS) return true;
    process.kill(Number(pid), 0);
    return false;
  } catch (error) {
    // No such process, or the lock went meanwhile (then the next try takes it).
    return error.code === 'ESRCH' || error.code === 'ENOENT';
  }
}
