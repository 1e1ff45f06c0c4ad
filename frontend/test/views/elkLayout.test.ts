import assert from 'node:assert/strict';
import { suite, test } from 'node:test';
import { resolveObjectURL } from 'node:buffer';
import { elkWorker, LayoutRunner, layoutErrorText } from '../../src/views/shared/elkLayout';

/** Answers ELK's messages as its worker would, each when the test says so. */
class FakeWorker extends EventTarget {
  onmessage: ((event: { data: unknown }) => void) | null = null;
  terminated = false;
  readonly layouts: Array<(answer: { data?: unknown; error?: unknown }) => void> = [];

  postMessage(message: { id: number; cmd: string; graph?: unknown }): void {
    const answer = (reply: { data?: unknown; error?: unknown }) => {
      if (!this.terminated) this.onmessage?.({ data: { id: message.id, ...reply } });
    };
    if (message.cmd === 'layout') this.layouts.push(answer);
    else answer({ data: true });
  }

  terminate(): void {
    this.terminated = true;
  }

  fail(message: string): void {
    const event = new Event('error') as Event & { message: string };
    event.message = message;
    this.dispatchEvent(event);
  }
}

function runner() {
  const workers: FakeWorker[] = [];
  const layouts = new LayoutRunner(() => {
    const worker = new FakeWorker();
    workers.push(worker);
    return worker as unknown as Worker;
  });
  return { layouts, workers };
}

const tick = () => new Promise((resolve) => setTimeout(resolve, 5));

suite('layouts in a worker', () => {
  test('a finished layout comes back and its worker serves the next one', async () => {
    const { layouts, workers } = runner();
    const first = layouts.layout({ id: 'root' });
    await tick();
    workers[0].layouts[0]({ data: { id: 'root', width: 10 } });
    assert.deepEqual(await first, { id: 'root', width: 10 });
    const second = layouts.layout({ id: 'root' });
    await tick();
    assert.equal(workers.length, 1);
    workers[0].layouts[1]({ data: { id: 'root', width: 20 } });
    assert.equal((await second)?.width, 20);
  });

  test('a newer layout terminates the one it overtakes, which gives nothing', async () => {
    const { layouts, workers } = runner();
    const first = layouts.layout({ id: 'old' });
    const second = layouts.layout({ id: 'new' });
    assert.equal(await first, undefined);
    assert.equal(workers[0].terminated, true);
    await tick();
    workers[1].layouts[0]({ data: { id: 'new' } });
    assert.equal((await second)?.id, 'new');
  });

  test('failures reject with a sentence: an ELK error, and a worker that cannot start', async () => {
    const { layouts, workers } = runner();
    const refused = layouts.layout({ id: 'root' });
    await tick();
    workers[0].layouts[0]({ error: { message: 'Invalid graph' } });
    await assert.rejects(refused, /Invalid graph/);
    assert.equal(workers[0].terminated, true);

    const blocked = layouts.layout({ id: 'root' });
    workers[1].fail('Refused to load the worker');
    await assert.rejects(blocked, /Refused to load the worker/);
    assert.equal(layoutErrorText({}), 'The layout could not be run.');
  });
});

test('every layout worker of a frame starts from one small blob that imports the served elkjs worker', async () => {
  const started: string[] = [];
  const globals = globalThis as unknown as { Worker?: unknown; self?: unknown };
  const saved = { Worker: globals.Worker, self: globals.self };
  globals.self = { location: { href: 'qap://qap.localhost/dist/webview.js' } };
  globals.Worker = class {
    constructor(address: string) {
      started.push(address);
    }
  };
  try {
    elkWorker();
    elkWorker();
  } finally {
    Object.assign(globals, saved);
  }
  assert.equal(started.length, 2);
  assert.equal(started[0], started[1]);
  const text = await resolveObjectURL(started[0])?.text();
  assert.equal(text, 'importScripts("qap://qap.localhost/dist/elk-worker.js");');
});
