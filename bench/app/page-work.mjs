// What the pages run for each figure. Each function runs inside a page and may use only its
// arguments: `floor` picks the minimal program's round trip (__bench.request) over the host's
// bridge (hostRequest). performance.now() moves in whole milliseconds there, so calls that take
// less are timed in loops.

/** Round trips of a trivial request: `inFlight` 1 gives per-call times of loops of `loop` calls. */
export async function roundTrips(floor, inFlight, batches, loop) {
  const call = floor
    ? () => __bench.request()
    : () => hostRequest('findFiles', { root: '/nonexistent/korvane-bench', extension: '.x' });
  if (inFlight === 1) {
    const perCall = [];
    for (let b = 0; b < batches; b++) {
      const start = performance.now();
      for (let i = 0; i < loop; i++) await call();
      perCall.push((performance.now() - start) / loop);
    }
    return perCall;
  }
  const start = performance.now();
  const latencies = [];
  await Promise.all(Array.from({ length: inFlight }, () => call().then(() => latencies.push(performance.now() - start))));
  return latencies;
}

/** exec of qap writing `file`: ms to the answer and to its standard output parsed. */
export async function execAnswer(qap, file) {
  const start = performance.now();
  const answer = await hostRequest('exec', { file: qap, args: ['cat', file] });
  const answered = performance.now();
  const value = JSON.parse(answer.stdout);
  if (!value || answer.code !== 0) throw new Error('no answer');
  return { answered: answered - start, parsed: performance.now() - start };
}

/** fetch and JSON.parse of `url`: ms to the parsed value. */
export async function fetchAnswer(url) {
  const start = performance.now();
  const response = await fetch(url);
  const value = JSON.parse(await response.text());
  if (!value) throw new Error('no answer');
  return performance.now() - start;
}

/** ms to fetch every one of `urls` at once, `rounds` times over (one time per round). */
export async function fetchAll(urls, rounds) {
  const times = [];
  for (let r = 0; r < rounds; r++) {
    const start = performance.now();
    const sizes = await Promise.all(urls.map((url) => fetch(url).then((response) => response.arrayBuffer()).then((b) => b.byteLength)));
    times.push(performance.now() - start);
    if (sizes.some((size) => size === 0)) throw new Error('an empty answer');
  }
  return times;
}

/** Counts `fs` events: distinct paths, events, and how many arrived since the last reset. */
export function countEvents() {
  window.__benchEvents = { paths: new Set(), events: 0, last: performance.now() };
  if (!window.__benchStop) {
    window.__benchStop = onHostEvent('fs', (payload) => {
      const seen = window.__benchEvents;
      seen.paths.add(payload.path);
      seen.events += 1;
      seen.last = performance.now();
    });
  }
  return true;
}

export function eventCounts() {
  const seen = window.__benchEvents;
  return { paths: seen.paths.size, events: seen.events, quietMs: performance.now() - seen.last };
}
