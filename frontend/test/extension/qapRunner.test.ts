import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { KORVANE_INSTALL_URL } from '../../src/extension/links';
import {
  failureRecord,
  isErrorRecord,
  KORVANE_MISSING,
  KorvaneMissingError,
  locateQap,
  parseQapJson,
  queryQap,
  runQap,
} from '../../src/extension/qapRunner';
import { installFakeRuntime } from './fakeRuntime';

describe('locateQap', () => {
  test('the setting wins even when the host lists nothing', () => {
    installFakeRuntime({ existing: [] });
    assert.equal(locateQap('/nowhere/qap', '/app/bin'), '/nowhere/qap');
  });

  const cases: Array<{ name: string; platform?: string; path: string; existing: string[]; expected: string | undefined }> = [
    { name: 'tools folder first', path: '/app:/usr/bin', existing: ['/usr/bin/qap', '/app/bin/qap'], expected: '/app/bin/qap' },
    { name: 'PATH entries in order', path: '/app:/opt/q/:/usr/bin', existing: ['/usr/bin/qap', '/opt/q/qap'], expected: '/opt/q/qap' },
    { name: 'empty entries skipped, per-user folder last', path: '::/app::', existing: ['/home/u/.local/bin/qap'], expected: '/home/u/.local/bin/qap' },
    { name: 'nothing listed', path: '/usr/bin', existing: [], expected: undefined },
    {
      name: 'Windows names and separators',
      platform: 'win32',
      path: 'C:\\App;;C:\\Tools',
      existing: ['C:\\Tools\\qap.exe'],
      expected: 'C:\\Tools\\qap.exe',
    },
  ];
  for (const c of cases) {
    test(c.name, () => {
      const tools = c.platform === 'win32' ? 'C:\\App\\bin' : '/app/bin';
      installFakeRuntime({ platform: c.platform, path: c.path, existing: c.existing, home: c.platform === 'win32' ? 'C:\\Users\\u' : '/home/u' });
      assert.equal(locateQap('', tools), c.expected);
    });
  }
});

describe('runQap', () => {
  test('appends -p and --korvane, runs in the home folder, passes the input whole', async () => {
    const rt = installFakeRuntime({ home: '/home/u' });
    rt.answer = () => ({ stdout: 'out\n' });
    assert.equal(await runQap({ qap: '/q', korvane: '/k', project: '/p/App.mpr' }, ['login'], 'tok\n'), 'out\n');
    await runQap({ qap: '/q', korvane: '', project: '/p/App.mpr' }, ['tree']);
    await runQap({ qap: '/q', korvane: '/k' }, ['login', '--status']);
    assert.deepEqual(rt.runs, [
      { file: '/q', args: ['login', '-p', '/p/App.mpr', '--korvane', '/k'], cwd: '/home/u', input: 'tok\n' },
      { file: '/q', args: ['tree', '-p', '/p/App.mpr'], cwd: '/home/u', input: '' },
      { file: '/q', args: ['login', '--status'], cwd: '/home/u', input: '' },
    ]);
  });

  const failures: Array<{ name: string; code: number | null; stderr?: string; message?: string; expected: string; korvane?: boolean }> = [
    { name: 'stderr without its "error: "', code: 1, stderr: '  error: the project is locked\n', expected: 'the project is locked' },
    { name: 'only one "error: " is removed', code: 1, stderr: 'error: error: twice', expected: 'error: twice' },
    {
      name: 'korvane missing',
      code: 1,
      stderr: 'error: korvane was not found. Install it',
      expected: 'korvane was not found. Install it',
      korvane: true,
    },
    {
      name: 'unknown subcommand: too old, first line only',
      code: 2,
      stderr: "error: unrecognized subcommand 'usage'\n\nUsage: qap <COMMAND>",
      expected: "This version of qap is too old for this. Update /q. (unrecognized subcommand 'usage')",
    },
    {
      name: 'unknown option: too old',
      code: 2,
      stderr: "error: unexpected argument '--check' found",
      expected: "This version of qap is too old for this. Update /q. (unexpected argument '--check' found)",
    },
    { name: 'empty stderr: the process message', code: 3, stderr: '  \n', expected: 'Command failed: /q tree -p /p/App.mpr\n  \n' },
    { name: 'launch error: its text', code: null, message: 'Permission denied (os error 13)', expected: 'Permission denied (os error 13)' },
  ];
  for (const f of failures) {
    test(`failure: ${f.name}`, async () => {
      const rt = installFakeRuntime();
      rt.answer = () => ({ code: f.code, stderr: f.stderr, message: f.message });
      await assert.rejects(runQap({ qap: '/q', korvane: '', project: '/p/App.mpr' }, ['tree']), (error: Error) => {
        assert.equal(error.message, f.expected);
        assert.equal(error instanceof KorvaneMissingError, f.korvane === true);
        return true;
      });
    });
  }
});

describe('parseQapJson', () => {
  const cases: Array<[string, string]> = [
    ['not json', 'qap did not return valid JSON. Is it up to date?'],
    ['', 'qap did not return valid JSON. Is it up to date?'],
    ['{"schemaVersion":2}', 'This extension reads version 1 of the qap output, but qap returned version 2. Update the older of the two.'],
    ['{"modules":[]}', 'This extension reads version 1 of the qap output, but qap returned version undefined. Update the older of the two.'],
    ['{"schemaVersion":"1"}', 'This extension reads version 1 of the qap output, but qap returned version 1. Update the older of the two.'],
    ['null', 'This extension reads version 1 of the qap output, but qap returned version undefined. Update the older of the two.'],
  ];
  for (const [text, message] of cases) {
    test(`${JSON.stringify(text)} fails`, () => assert.rejects(parseQapJson(text), { message }));
  }
  test('version 1 gives the whole object, envelope included', async () => {
    assert.deepEqual(await parseQapJson('{"schemaVersion":1,"modules":[]}'), { schemaVersion: 1, modules: [] });
    const rt = installFakeRuntime();
    rt.answer = () => ({ stdout: '{"schemaVersion":1,"x":1}' });
    assert.deepEqual(await queryQap({ qap: '/q', korvane: '' }, ['x']), { schemaVersion: 1, x: 1 });
  });
});

describe('error records', () => {
  test('korvane missing gets the fixed message and the installation link', () => {
    assert.deepEqual(failureRecord(new KorvaneMissingError('korvane was not found, somewhere')), {
      type: 'error',
      message: KORVANE_MISSING,
      link: { text: 'How to install korvane', url: KORVANE_INSTALL_URL },
    });
  });
  test('other failures keep their message; a value without one becomes text', () => {
    assert.deepEqual(failureRecord(new Error('boom')), { type: 'error', message: 'boom' });
    assert.deepEqual(failureRecord('plain'), { type: 'error', message: 'plain' });
  });
  test('isErrorRecord looks at the type only', () => {
    assert.equal(isErrorRecord({ type: 'error' }), true);
    assert.equal(isErrorRecord({ type: 'model' }), false);
    assert.equal(isErrorRecord(null), false);
    assert.equal(isErrorRecord('error'), false);
  });
});
