import { strict as assert } from 'node:assert';
import { JSDOM } from 'jsdom';
import { describe, test } from 'node:test';
import { startMessageLoop, type ViewMessage } from '../../src/views/shared/messageLoop';
import { showError } from '../../src/views/shared/status';
import { startStatusView } from '../../src/views/shared/statusView';
import { settle } from '../dom';
import { deliver, installView } from './viewPage';

const STATUS = '<main><button id="refresh">Refresh</button><div id="status" hidden></div></main>';

describe('the message loop', () => {
  test('handles messages one after another, and goes on after a handler throws', async () => {
    const page = installView(STATUS);
    const seen: string[] = [];
    const loop = startMessageLoop(async (message: ViewMessage) => {
      seen.push(`start ${message.type}`);
      if (message.type === 'slow') await new Promise((resolve) => setTimeout(resolve, 20));
      if (message.type === 'bad') throw new Error('no boxes');
      seen.push(`end ${message.type}`);
    });
    for (const type of ['slow', 'bad', 'next']) deliver(page, { type });
    await loop.idle();
    assert.deepEqual(seen, ['start slow', 'end slow', 'start bad', 'start next', 'end next']);
    const status = page.document.getElementById('status')!;
    assert.equal(status.textContent, 'Error: no boxes');
    assert.equal(status.classList.contains('error'), true);
    assert.equal(status.hidden, false);
    loop.stop();
  });

  test('a message of a latest-only type is skipped when a newer one of its type waits behind it', async () => {
    const page = installView(STATUS);
    const seen: string[] = [];
    let release = () => {};
    const loop = startMessageLoop(async (message: ViewMessage) => {
      seen.push(`${message.type} ${message.n}`);
      if (message.type === 'model') await new Promise<void>((resolve) => (release = resolve));
    }, new Set(['usage']));
    deliver(page, { type: 'model', n: 1 });
    for (const [type, n] of [['usage', 1], ['goTo', 1], ['usage', 2], ['goTo', 2]] as const) deliver(page, { type, n });
    await settle();
    release();
    await loop.idle();
    deliver(page, { type: 'usage', n: 3 });
    await loop.idle();
    assert.deepEqual(seen, ['model 1', 'goTo 1', 'usage 2', 'goTo 2', 'usage 3']);
    loop.stop();
  });

  test('drops data that is no message and messages from other windows', async () => {
    const page = installView(STATUS);
    const seen: unknown[] = [];
    const loop = startMessageLoop((message) => void seen.push(message.type));
    const stranger = new JSDOM('').window as unknown as Window;
    for (const data of ['text', null, [1], { kind: 'model' }, { type: 3 }]) deliver(page, data);
    deliver(page, { type: 'model' }, stranger);
    deliver(page, { type: 'model' });
    await loop.idle();
    assert.deepEqual(seen, ['model']);
    loop.stop();
  });
});

describe('the status line', () => {
  test("shows an error with its link; only web addresses become the link's target", () => {
    const page = installView(STATUS);
    const status = page.document.getElementById('status')!;
    showError('korvane was not found.', { text: 'Install korvane', url: 'https://korvane.example/install' });
    assert.equal(status.textContent, 'korvane was not found. Install korvane');
    assert.equal(status.querySelector('a')?.getAttribute('href'), 'https://korvane.example/install');
    showError('Failed.', { text: 'Click', url: 'javascript:alert(1)' });
    assert.equal(status.querySelector('a')?.hasAttribute('href'), false);
    showError('<b>Sales</b>', { text: 42, url: 'https://x' });
    assert.equal(status.textContent, '<b>Sales</b>', 'texts stay texts; a malformed link is left out');
    assert.equal(status.children.length, 0);
  });

  test('the status view: ready, reading, errors that outlast the overlays, data, Refresh', async () => {
    const page = installView(STATUS);
    startStatusView();
    const status = page.document.getElementById('status')!;
    assert.deepEqual(page.posted, [{ type: 'ready' }]);
    deliver(page, { type: 'loading' });
    await settle();
    assert.equal(status.textContent, 'Reading the Mendix project…');
    deliver(page, { type: 'error', message: 'qap failed.' });
    deliver(page, { type: 'overlays', overlays: { plans: [], annotations: [] } });
    await settle();
    assert.equal(status.textContent, 'qap failed.');
    assert.equal(status.classList.contains('error'), true);
    deliver(page, { type: 'model', model: {} });
    await settle();
    assert.equal(status.hidden, true);
    assert.equal(status.classList.contains('error'), false);
    page.document.getElementById('refresh')!.click();
    assert.deepEqual(page.posted.at(-1), { type: 'refresh' });
    assert.equal(page.acquired(), 1, 'the view API is acquired once');
  });
});
