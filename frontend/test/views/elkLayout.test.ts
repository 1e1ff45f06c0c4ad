import assert from 'node:assert/strict';
import { suite, test } from 'node:test';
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

suite('the layout worker\'s script address', () => {
  test('each worker gets an address of its own, revoked once the worker holds it, also when it cannot start', (t) => {
    const events: string[] = [];
    let made = 0;
    t.mock.method(URL, 'createObjectURL', (blob: Blob) => {
      assert.equal(blob.type, 'text/javascript');
      made += 1;
      events.push(`made ${made}`);
      return `blob:elk-${made}`;
    });
    t.mock.method(URL, 'revokeObjectURL', (address: string) => events.push(`revoked ${address}`));
    const original = globalThis.Worker;
    let refuse = false;
    (globalThis as { Worker: unknown }).Worker = class {
      constructor(address: string) {
        events.push(`worker ${address}`);
        if (refuse) throw new Error('Refused to load the worker');
      }
    };
    try {
      elkWorker();
      elkWorker();
      refuse = true;
      assert.throws(() => elkWorker(), /Refused/);
    } finally {
      (globalThis as { Worker: unknown }).Worker = original;
    }
    // An address left standing keeps the whole script alive after the view's frame has gone.
    assert.deepEqual(events, [
      'made 1', 'worker blob:elk-1', 'revoked blob:elk-1',
      'made 2', 'worker blob:elk-2', 'revoked blob:elk-2',
      'made 3', 'worker blob:elk-3', 'revoked blob:elk-3',
    ]);
  });
});
