import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { appTest, eventually } from '../harness/app-test.mjs';
import { buildDir, repoRoot } from '../harness/paths.mjs';

const waitForPage = (app) => eventually(() => app.run(() => document.readyState === 'complete' && !!window.__host));

appTest('the window shows the page with its title', async (app) => {
  await waitForPage(app);
  assert.equal(await app.driver.getTitle(), 'Korvane Companion');
  const url = await app.driver.getCurrentUrl();
  assert.equal(url, 'qap://qap.localhost/index.html');
  const sheets = await app.run(() => [...document.querySelectorAll('link[rel=stylesheet]')].map((l) => l.getAttribute('href')));
  assert.deepEqual(sheets, ['codicon.css', 'theme.css', 'workbench.css']);
  assert.equal(await app.run(() => document.body.className), 'vscode-dark');
  assert.equal(await app.run(() => getComputedStyle(document.documentElement).getPropertyValue('--vscode-editor-background').trim()), '#1f1f1f');
});

appTest('env.js hands the page its environment record', { state: { global: { a: 1 }, folder: '/gone/away' } }, async (app) => {
  await waitForPage(app);
  const record = await app.run(() => hostEnvironment());
  // WebDriver hands objects back with their own member order, so the order is read in the page.
  assert.deepEqual(await app.run(() => Object.keys(hostEnvironment())), ['platform', 'home', 'exeDir', 'storage', 'tmp', 'path', 'existing', 'folder', 'state', 'version']);
  assert.equal(record.platform, 'linux');
  assert.equal(record.home, app.home);
  assert.equal(record.storage, app.storage);
  assert.equal(record.folder, null, 'a stored folder that no longer exists is not opened');
  assert.deepEqual(record.state, { global: { a: 1 } });
  assert.equal(record.version, 'Korvane Companion 0.1.0');
  assert.ok(record.path.startsWith(`${record.exeDir}:`));
  assert.deepEqual(await app.run(() => process.platform), 'linux');
});

appTest('the folder on the command line is open', { args: [join(repoRoot, 'e2e')] }, async (app) => {
  await waitForPage(app);
  assert.equal(await app.run(() => hostEnvironment().folder), join(repoRoot, 'e2e'));
});

appTest('bridge requests are answered, also with a fourth member', async (app) => {
  await waitForPage(app);
  const rejected = await app.run(() => hostRequest('noSuchOp', {}).then(() => 'resolved', (e) => e.message));
  assert.equal(rejected, 'Unknown request noSuchOp');

  // Posted by hand: a member besides id, op and args is ignored.
  const fourth = await app.run(() => new Promise((resolve) => {
    window.__host.reply = (id, ok, value) => resolve({ id, ok, value });
    window.ipc.postMessage(JSON.stringify({ id: 4242, op: 'other', args: {}, extra: [1, 2] }));
  }));
  assert.deepEqual(fourth, { id: 4242, ok: false, value: 'Unknown request other' });
});

appTest('an answer holding a line break and a quotation mark arrives unchanged', async (app) => {
  await waitForPage(app);
  const op = 'line\nbreak "quoted" \\ \u2028 \u00e9 \u0001';
  const message = await app.run((name) => hostRequest(name).catch((e) => e.message), op);
  assert.equal(message, `Unknown request ${op}`);
});

appTest('unreadable requests get no answer', async (app) => {
  await waitForPage(app);
  const answers = await app.run(() => new Promise((resolve) => {
    const seen = [];
    window.__host.reply = (id) => seen.push(id);
    for (const text of ['{"id":-1,"op":"x","args":{}}', '{"id":1.5,"op":"x","args":{}}', '{"id":"2","op":"x","args":{}}', 'nonsense', '{"id":3,"op":"x","args":{}} trailing']) {
      window.ipc.postMessage(text);
    }
    window.ipc.postMessage('{"id":99,"op":"x","args":{}}');
    setTimeout(() => resolve(seen), 1500);
  }));
  assert.deepEqual(answers, [99]);
});

appTest('links to outside addresses do not navigate; about:blank does', async (app) => {
  await waitForPage(app);
  await app.run(() => {
    const link = document.createElement('a');
    link.href = 'https://example.com/';
    link.id = 'outside';
    document.body.append(link);
    link.click();
  });
  await new Promise((r) => setTimeout(r, 1000));
  assert.equal(await app.driver.getCurrentUrl(), 'qap://qap.localhost/index.html');
  assert.equal(await app.run(() => !!document.getElementById('outside')), true, 'the page stayed as it was');

  await app.driver.executeScript('location.href = "about:blank"');
  await eventually(async () => (await app.driver.getCurrentUrl()) === 'about:blank');
});

const routeCases = {
  files: { 'served.json': '{"served":true}', 'sub/readme': 'plain', 'sub/run.js': 'alert(1)' },
};

appTest('the private scheme serves assets and the data folder', routeCases, async (app) => {
  await waitForPage(app);
  const storage = app.storage;
  const results = await app.run(async (storage) => {
    const origin = location.origin;
    const probe = async (path) => {
      const response = await fetch(origin + path);
      const headers = [...response.headers.keys()].sort();
      return { status: response.status, type: response.headers.get('content-type'), cache: response.headers.get('cache-control'), body: await response.text(), headers };
    };
    const enc = encodeURIComponent;
    const cased = storage.replace('Korvane Companion', 'korvane companion');
    return {
      origin,
      bare: await probe('/'),
      index: await probe('/index.html'),
      query: await probe('/index.html?x=1'),
      script: await probe('//workbench.js'),
      capital: await probe('/Index.html'),
      noQuery: await probe('/file'),
      noPath: await probe('/file?a=1'),
      served: await probe(`/file?a=1&path=${enc(`${storage}/served.json`)}`),
      plain: await probe(`/file?path=${enc(`${storage}/sub/readme`)}`),
      outside: await probe(`/file?path=${enc(`${storage}/../state.json`)}`),
      folder: await probe(`/file?path=${enc(storage)}`),
      missing: await probe(`/file?path=${enc(`${storage}/nothing.png`)}`),
      otherCase: await probe(`/file?path=${enc(`${cased}/served.json`)}`),
      dataScript: await probe(`/file?path=${enc(`${storage}/sub/run.js`)}`),
    };
  }, storage);

  // Every answer carries exactly its two headers, but the file route's, which also sandbox it.
  const fileRoute = new Set(['noQuery', 'noPath', 'served', 'plain', 'outside', 'folder', 'missing', 'otherCase', 'dataScript']);
  for (const [name, result] of Object.entries(results)) {
    if (name === 'origin') continue;
    const headers = fileRoute.has(name) ? ['cache-control', 'content-security-policy', 'content-type', 'x-content-type-options'] : ['cache-control', 'content-type'];
    assert.deepEqual(result.headers, headers, name);
    delete result.headers;
  }
  assert.equal(results.origin, 'qap://qap.localhost');
  assert.deepEqual(results.dataScript, { status: 200, type: 'text/plain; charset=utf-8', cache: 'no-store', body: 'alert(1)' });
  const index = readFileSync(join(buildDir, 'frontend', 'index.html'), 'utf8');
  for (const name of ['bare', 'index', 'query']) {
    assert.equal(results[name].status, 200, name);
    assert.equal(results[name].type, 'text/html; charset=utf-8', name);
    assert.equal(results[name].cache, 'no-store', name);
    assert.equal(results[name].body, index, name);
  }
  assert.equal(results.script.status, 200);
  assert.equal(results.script.type, 'text/javascript; charset=utf-8');
  assert.deepEqual(results.capital, { status: 404, type: 'text/plain', cache: 'no-store', body: 'Not found' });
  assert.deepEqual(results.noQuery, { status: 403, type: 'text/plain', cache: 'no-store', body: 'Forbidden' });
  assert.equal(results.noPath.status, 403);
  assert.deepEqual(results.served, { status: 200, type: 'application/json', cache: 'no-store', body: '{"served":true}' });
  assert.equal(results.plain.type, 'application/octet-stream');
  assert.equal(results.outside.status, 403);
  assert.deepEqual(results.folder, { status: 404, type: 'text/plain', cache: 'no-store', body: 'Not found' });
  assert.equal(results.missing.status, 404);
  assert.equal(results.otherCase.status, 403, 'on Linux a differently-cased folder is another folder');
});
