// The application's processes seen from /proc: a process and all its descendants, their
// resident memory and their CPU time.
import { readdirSync, readFileSync } from 'node:fs';

const TICKS_PER_SECOND = 100; // USER_HZ on Linux

function stat(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const close = text.lastIndexOf(')');
    const name = text.slice(text.indexOf('(') + 1, close);
    const fields = text.slice(close + 2).split(' ');
    return { pid, name, ppid: Number(fields[1]), cpuMs: ((Number(fields[11]) + Number(fields[12])) * 1000) / TICKS_PER_SECOND };
  } catch {
    return null;
  }
}

/** `pid` and every process below it, with their names. */
export function processTree(pid) {
  const all = readdirSync('/proc').filter((n) => /^\d+$/.test(n)).map((n) => stat(Number(n))).filter(Boolean);
  const tree = [];
  const queue = [Number(pid)];
  while (queue.length) {
    const next = queue.shift();
    const self = all.find((p) => p.pid === next);
    if (self) tree.push(self);
    for (const child of all) if (child.ppid === next) queue.push(child.pid);
  }
  return tree;
}

export function residentKb(pid) {
  try {
    const match = /VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
    return match ? Number(match[1]) : 0;
  } catch {
    return 0;
  }
}

/** Resident memory of the whole tree in MB, and each process's share. */
export function treeMemory(pid) {
  const parts = processTree(pid).map((p) => ({ name: p.name, mb: residentKb(p.pid) / 1024 }));
  return { total: parts.reduce((sum, p) => sum + p.mb, 0), parts };
}

/** CPU time in ms of each process of the tree, by pid. */
export function treeCpu(pid) {
  return Object.fromEntries(processTree(pid).map((p) => [p.pid, { name: p.name, cpuMs: p.cpuMs }]));
}

/** The first descendant of `pid` whose name starts with `prefix`. */
export function findDescendant(pid, prefix) {
  return processTree(pid).find((p) => p.pid !== Number(pid) && p.name.startsWith(prefix));
}
