// Work that must not run twice at once on the machine, across every test process (the repeat
// script's runs side by side, another suite beside them), behind a lock file in the temporary
// folder:
// - 'start': an application's start. A start looks up a free port for its driver, and the driver
//   looks one up the same way for the browser's inspector server: a port is found free, let go,
//   and taken only later. Two starts at the same moment can be given the same port; both drivers
//   then drive one application, and the other one's test waits for ever (seen under load).
// - 'build folder': CPack's package, which builds the build folder first; the front end's step
//   runs on every build, and two at once wrote and read the same files and failed.
//
//   await oneAtATime('start', () => startIt());
import { closeSync, openSync, readFileSync, rmSync, statSync, writeSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

/**
 * Runs `body` once no other process holds the lock `name`. A lock held past `staleMs` (by a
 * process that hung) or by a process that has ended is taken over.
 */
export async function oneAtATime(name, body, { staleMs = 60000 } = {}) {
  const lock = join(tmpdir(), `korvane-e2e-${name.replace(/\W+/g, '-')}.lock`);
  const token = `${process.pid} ${Math.random().toString(36).slice(2)}`;
  const release = () => {
    process.removeListener('exit', release);
    try {
      if (readFileSync(lock, 'utf8') === token) rmSync(lock, { force: true });
    } catch {
      // already gone
    }
  };
  for (;;) {
    try {
      const fd = openSync(lock, 'wx');
      writeSync(fd, token);
      closeSync(fd);
      process.once('exit', release);
      break;
    } catch (error) {
      if (error.code !== 'EEXIST') throw error;
    }
    if (isStale(lock, staleMs)) rmSync(lock, { force: true });
    else await new Promise((resolve) => setTimeout(resolve, 25));
  }
  try {
    return await body();
  } finally {
    release();
  }
}

function isStale(lock, staleMs) {
  try {
    const [pid] = readFileSync(lock, 'utf8').split(' ');
    if (Date.now() - statSync(lock).mtimeMs > staleMs) return true;
    process.kill(Number(pid), 0);
    return false;
  } catch (error) {
    // No such process, or the lock went meanwhile (then the next try takes it).
    return error.code === 'ESRCH' || error.code === 'ENOENT';
  }
}
