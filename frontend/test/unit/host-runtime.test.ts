import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { installHostRuntime, NO_ENVIRONMENT, NOT_IN_APP, type HostEnvironmentRecord, type RuntimeScope } from '../../src/workbench/runtime/host';

interface HostSide {
  answer(reply: [number, boolean, unknown]): void;
  notify(event: [string, unknown]): void;
  reply(id: number, ok: boolean, value: unknown): void;
  event(name: string, payload: unknown): void;
}

function fakePage(environment?: Partial<HostEnvironmentRecord>) {
  const posted: Array<{ id: number; op: string; args: unknown }> = [];
  const errors: unknown[] = [];
  const scope: RuntimeScope = {
    ipc: { postMessage: (text: string) => posted.push(JSON.parse(text)) },
    console: { error: (...data: unknown[]) => errors.push(data[0]) },
  };
  if (environment) scope.__qapEnv = environment as HostEnvironmentRecord;
  const runtime = installHostRuntime(scope);
  return { scope, runtime, posted, errors, host: scope.__host as HostSide };
}

describe('hostRequest', () => {
  test('posts id, op and args in that order, with fresh ids and {} by default', () => {
    const texts: string[] = [];
    const scope: RuntimeScope = { ipc: { postMessage: (t) => texts.push(t) } };
    const runtime = installHostRuntime(scope);
    void runtime.hostRequest('findFiles', { root: '/p' });
    void runtime.hostRequest('saveState');
    assert.deepEqual(texts, ['{"id":1,"op":"findFiles","args":{"root":"/p"}}', '{"id":2,"op":"saveState","args":{}}']);
  });

  test('answers settle their own requests in any order; unknown ids are ignored', async () => {
    const { runtime, posted, host } = fakePage();
    const first = runtime.hostRequest('exec');
    const second = runtime.hostRequest('exec');
    host.reply(999, true, 'stray');
    host.reply(posted[1].id, true, { code: 0 });
    host.reply(posted[0].id, false, 'exec failed: because');
    assert.deepEqual(await second, { code: 0 });
    await assert.rejects(first, (error: Error) => error instanceof Error && error.message === 'exec failed: because');
    host.reply(posted[1].id, true, 'again'); // already settled: ignored
  });

  test("the host's one-argument forms settle requests and call listeners, through reply and event", async () => {
    const { runtime, posted, host } = fakePage();
    const ok = runtime.hostRequest('exec');
    const failed = runtime.hostRequest('exec');
    const seen: unknown[] = [];
    runtime.onHostEvent('fs', (payload) => seen.push(payload));
    host.answer([posted[0].id, true, [1, 2]]);
    host.answer([posted[1].id, false, 'exec failed']);
    host.notify(['fs', { path: '/x' }]);
    assert.deepEqual(await ok, [1, 2]);
    await assert.rejects(failed, { message: 'exec failed' });
    assert.deepEqual(seen, [{ path: '/x' }]);
    // A replaced reply or event sees what comes in the host's form too.
    const replies: unknown[] = [];
    host.reply = (id, isOk, value) => replies.push([id, isOk, value]);
    host.event = (name) => replies.push(name);
    host.answer([7, true, null]);
    host.notify(['fs', {}]);
    assert.deepEqual(replies, [[7, true, null], 'fs']);
  });

  test('rejects at once outside the application', async () => {
    const runtime = installHostRuntime({});
    await assert.rejects(runtime.hostRequest('exec'), { message: NOT_IN_APP });
  });
});

describe('onHostEvent', () => {
  test('calls listeners in order, once each, until removed; a failing one does not stop the rest', () => {
    const { runtime, host, errors } = fakePage();
    const calls: string[] = [];
    const a = (p: unknown) => calls.push(`a:${(p as { path: string }).path}`);
    const removeA = runtime.onHostEvent('fs', a);
    runtime.onHostEvent('fs', a); // the same function twice stays one entry
    runtime.onHostEvent('fs', () => {
      throw new Error('listener broke');
    });
    runtime.onHostEvent('fs', () => calls.push('c'));
    host.event('fs', { path: '/x' });
    host.event('other', {});
    removeA();
    host.event('fs', { path: '/y' });
    assert.deepEqual(calls, ['a:/x', 'c', 'c']);
    assert.equal(errors.length, 2);
  });

  test('events without listeners do nothing', () => {
    const { host } = fakePage();
    assert.doesNotThrow(() => host.event('fs', { path: '/x' }));
  });
});

describe('hostEnvironment and process', () => {
  test('returns the record and builds process from it', () => {
    const { runtime, scope } = fakePage({ platform: 'linux', home: '/home/ann', path: '/opt/kc:/usr/bin' });
    assert.equal(runtime.hostEnvironment().home, '/home/ann');
    const proc = scope.process as { platform: string; env: Record<string, string>; cwd(): string; versions: object };
    assert.equal(proc.platform, 'linux');
    assert.equal(proc.env.PATH, '/opt/kc:/usr/bin');
    assert.equal(proc.cwd(), '/home/ann');
    assert.deepEqual(proc.versions, {});
  });

  test('throws without a record and leaves an existing process alone', () => {
    const { runtime, scope } = fakePage();
    assert.throws(() => runtime.hostEnvironment(), { message: NO_ENVIRONMENT });
    assert.equal(scope.process, undefined);
    const existing = { platform: 'keep' };
    const withProcess: RuntimeScope = { __qapEnv: { platform: 'linux' } as HostEnvironmentRecord, process: existing };
    installHostRuntime(withProcess);
    assert.equal(withProcess.process, existing);
  });
});
