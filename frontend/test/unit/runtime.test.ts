import { strict as assert } from 'node:assert';
import { createHash as nodeHash } from 'node:crypto';
import { afterEach, describe, mock, test } from 'node:test';
import { CancellationTokenSource } from '../../src/workbench/base/cancellation';
import { EventEmitter } from '../../src/workbench/base/event';
import { Disposable } from '../../src/workbench/base/lifecycle';
import { usePathRules } from '../../src/workbench/base/paths';
import { uniformInt } from '../../src/workbench/base/random';
import { execFile } from '../../src/workbench/runtime/node/child_process';
import { createHash, randomBytes, randomInt } from '../../src/workbench/runtime/node/crypto';
import { existsSync } from '../../src/workbench/runtime/node/fs';
import { homedir } from '../../src/workbench/runtime/node/os';
import { fakeHost, removeFakeHost } from '../fakeHost';

afterEach(() => {
  removeFakeHost();
  usePathRules('linux');
});

const turn = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('EventEmitter', () => {
  test('a fire reaches the listeners present when it began, in order, past a throwing one', () => {
    const errors = mock.method(console, 'error', () => {});
    const emitter = new EventEmitter<number>();
    const calls: string[] = [];
    let second: Disposable | undefined;
    emitter.event((value) => {
      calls.push(`first ${value}`);
      second?.dispose();
      emitter.event(() => calls.push('added meanwhile'));
      throw new Error('listener failed');
    });
    second = emitter.event((value) => calls.push(`second ${value}`));
    emitter.event((value) => calls.push(`third ${value}`));
    emitter.fire(1);
    assert.deepEqual(calls, ['first 1', 'second 1', 'third 1']);
    assert.equal(errors.mock.calls.filter((call) => String(call.arguments[0]).includes('listener failed')).length, 1);
    calls.length = 0;
    emitter.fire(2);
    assert.deepEqual(calls, ['first 2', 'third 2', 'added meanwhile']);
    emitter.dispose();
    calls.length = 0;
    emitter.fire(3);
    assert.deepEqual(calls, []);
    errors.mock.restore();
  });

  test('Disposable.from disposes in order; a token is cancelled once', () => {
    const order: number[] = [];
    Disposable.from(new Disposable(() => order.push(1)), new Disposable(() => order.push(2))).dispose();
    assert.deepEqual(order, [1, 2]);
    const source = new CancellationTokenSource();
    let heard = 0;
    source.token.onCancellationRequested(() => heard++);
    assert.equal(source.token.isCancellationRequested, false);
    source.cancel();
    source.cancel();
    assert.equal(source.token.isCancellationRequested, true);
    assert.equal(heard, 1);
  });
});

describe('random numbers', () => {
  test('draws at or above the largest multiple of the range are drawn again', () => {
    const draws = [4294967295, 4294967294, 7];
    // 2^32 mod 3 is 1: the multiple is 4294967295, so only that one is drawn again.
    assert.equal(uniformInt(() => draws.shift()!, 10, 13), 10 + (4294967294 % 3));
    assert.deepEqual(draws, [7]);
    const fourDraws = [0xffffffff];
    assert.equal(uniformInt(() => fourDraws.shift()!, 0, 4), 3, 'a range that divides 2^32 draws once');
  });

  test('the bounds: upper alone starts at 0; an empty or reversed range fails', () => {
    for (let i = 0; i < 200; i++) {
      const one = randomInt(5);
      assert.ok(Number.isInteger(one) && one >= 0 && one < 5);
      const two = randomInt(-3, -1);
      assert.ok(two === -3 || two === -2);
    }
    assert.equal(randomInt(7, 8), 7);
    assert.throws(() => randomInt(3, 3), RangeError);
    assert.throws(() => randomInt(4, 1), RangeError);
    assert.throws(() => randomInt(0.5, 3), RangeError);
    assert.throws(() => randomInt(0, 2 ** 32 + 1), RangeError);
  });

  test('0, 1 and 2 come equally often', () => {
    const draws = 30000;
    const counts = [0, 0, 0];
    for (let i = 0; i < draws; i++) counts[randomInt(0, 3)]++;
    const expected = draws / 3;
    const chiSquare = counts.reduce((sum, count) => sum + (count - expected) ** 2 / expected, 0);
    // Two degrees of freedom: above 27.6 happens by chance once in a million runs.
    assert.ok(chiSquare < 27.6, `counts ${counts.join(', ')}`);
  });

  test('random bytes read as lower-case hexadecimal, or as UTF-8 without an encoding', () => {
    const bytes = randomBytes(16);
    assert.equal(bytes.length, 16);
    assert.match(bytes.toString('hex'), /^[0-9a-f]{32}$/);
    assert.equal(randomBytes(70000).length, 70000);
    const known = createHash('sha256').update('x').digest();
    known.set(new TextEncoder().encode('Grüße'));
    assert.equal(known.subarray(0, 7).toString(), 'Grüße');
    assert.throws(() => bytes.toString('base64'), /not available/);
  });
});

describe('SHA-256', () => {
  const vectors: Array<[input: string, digest: string]> = [
    ['', 'e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855'],
    ['abc', 'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad'],
    ['abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq', '248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1'],
    ['a'.repeat(1000000), 'cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0'],
  ];
  for (const [input, digest] of vectors) {
    test(`the published digest of ${input.length > 60 ? `${input.length} characters` : JSON.stringify(input)}`, () => {
      assert.equal(createHash('sha256').update(input).digest('hex'), digest);
    });
  }

  test('pieces hash as their join; texts as UTF-8; bytes as they are', () => {
    const joined = createHash('sha256').update('C:\\Projects\\Order Desk\\').update(new TextEncoder().encode('OrderDesk.mpr')).digest('hex');
    assert.equal(joined, createHash('sha256').update('C:\\Projects\\Order Desk\\OrderDesk.mpr').digest('hex'));
    assert.equal(createHash('sha256').update('Grüße 🌍').digest('hex'), nodeHash('sha256').update('Grüße 🌍', 'utf8').digest('hex'));
    const hash = createHash('sha256').update('abc');
    assert.equal(hash.digest().length, 32);
    assert.equal(hash.digest('hex'), vectors[1][1], 'asking again gives the same digest');
  });

  test('any other algorithm fails', () => {
    assert.throws(() => createHash('md5'), { message: 'Hash md5 is not available here.' });
  });
});

describe('exists and the home folder', () => {
  test('POSIX: exact after normalizing; only what the host listed exists', () => {
    fakeHost({ existing: ['/usr/local/bin/qap', '/home/user/.local/bin/qap'] });
    assert.equal(existsSync('/usr/local//bin/./qap'), true);
    assert.equal(existsSync('/usr/local/bin/QAP'), false);
    assert.equal(existsSync('/usr/bin/qap'), false);
    assert.equal(homedir(), '/home/user');
  });

  test('Windows: letter case and separators do not matter', () => {
    fakeHost({ platform: 'win32', existing: ['C:\\Tools\\qap.exe'] });
    usePathRules('win32');
    assert.equal(existsSync('c:/tools/QAP.EXE'), true);
    assert.equal(existsSync('C:\\Tools\\..\\Tools\\qap.exe'), true);
    assert.equal(existsSync('C:\\Other\\qap.exe'), false);
  });
});

describe('running a program', () => {
  type Outcome = [error: (Error & { code?: number | null }) | null, stdout: string, stderr: string];

  function run(...args: Parameters<typeof execFile>) {
    let outcome: Outcome | undefined;
    const callback = (...result: Outcome) => (outcome = result);
    const child = typeof args[2] === 'function' ? execFile(args[0], args[1], callback) : execFile(args[0], args[1], args[2], callback);
    return { child, outcome: () => outcome };
  }

  test('input given with end at once is sent; end later has no effect', async () => {
    const host = fakeHost({});
    const { child } = run('/opt/qap', ['login'], { cwd: '/home/user', maxBuffer: 10 }, () => {});
    child.stdin.end('token-123');
    child.stdin.end('again');
    await turn();
    assert.deepEqual(host.of('exec').map((request) => request.args), [{ file: '/opt/qap', args: ['login'], cwd: '/home/user', input: 'token-123' }]);

    const late = run('/opt/qap', ['tree'], () => {});
    await turn();
    late.child.stdin.end('too late');
    await turn();
    assert.deepEqual(host.of('exec')[1].args, { file: '/opt/qap', args: ['tree'], cwd: null, input: '' });
    assert.equal(host.of('exec').length, 2);
  });

  test('the callback gets the answer in the shapes the caller tells apart', async () => {
    const host = fakeHost({});
    const answers: Array<[ok: boolean, value: unknown, expected: Outcome]> = [
      [true, { code: 0, stdout: '{"schemaVersion":1}', stderr: 'note' }, [null, '{"schemaVersion":1}', 'note']],
      [
        true,
        { code: 2, stdout: 'partial', stderr: 'error: unexpected argument' },
        [Object.assign(new Error('Command failed: /opt/qap dm -f json\nerror: unexpected argument'), { code: 2 }), 'partial', 'error: unexpected argument'],
      ],
      [
        true,
        { code: null, stdout: '', stderr: '', error: '/opt/qap: No such file or directory (os error 2)' },
        [Object.assign(new Error('/opt/qap: No such file or directory (os error 2)'), { code: null }), '', ''],
      ],
      [false, 'Only qap runs from here, not /bin/sh', [new Error('Only qap runs from here, not /bin/sh'), '', '']],
    ];
    for (const [index, [ok, value, expected]] of answers.entries()) {
      const { outcome } = run('/opt/qap', ['dm', '-f', 'json'], () => {});
      await turn();
      host.reply(host.of('exec')[index], ok, value);
      await turn();
      const [error, stdout, stderr] = outcome()!;
      assert.deepEqual([error?.message, error?.code, stdout, stderr], [expected[0]?.message, expected[0]?.code, expected[1], expected[2]]);
    }
  });
});
