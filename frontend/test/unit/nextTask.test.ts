import assert from 'node:assert/strict';
import { test } from 'node:test';
import { nextTask } from '../../src/common/nextTask';

test('what follows a pause runs after the tasks queued before it, not as a microtask', async () => {
  const order: string[] = [];
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    order.push('queued task');
    channel.port1.close();
  };
  channel.port2.postMessage(null);
  void Promise.resolve().then(() => order.push('microtask'));
  await nextTask();
  order.push('after the pause');
  assert.deepEqual(order, ['microtask', 'queued task', 'after the pause']);
});
