// The host's operations seen from the page: the state file, file events, running qap, the
// launcher's refusals and hand-offs, and the folder chooser driven with xdotool.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { appTest, eventually } from '../harness/app-test.mjs';
import { fakeLauncher } from '../harness/launcher.mjs';
import { buildDir } from '../harness/paths.mjs';

const run = promisify(execFile);
const waitForPage = (app) => eventually(() => app.run(() => document.readyState === 'complete' && !!window.__host));
const hostCall = (app, op, args) =>
  app.run((op, args) => hostRequest(op, args).then((value) => ({ ok: true, value }), (e) => ({ ok: false, message: e.message })), op, args);

// One scratch folder for the file: projects, a qap script and a stand-in browser.
const scratch = mkdtempSync(join(tmpdir(), 'korvane-ops-'));
// Not a root `after` hook: one keeps this file's process (and its Xvfb) alive after the tests.
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));
function project(name, { contents = true } = {}) {
  const folder = join(scratch, name);
  mkdirSync(contents ? join(folder, 'mprcontents') : folder, { recursive: true });
  writeFileSync(join(folder, `${name}.mpr`), '');
  return folder;
}

appTest('a saved state is in the environment record after a reload', { args: [project('Saved')] }, async (app) => {
  await waitForPage(app);
  const state = { global: { 'qap.lastStory': 'S-1' }, workspace: { [join(scratch, 'Saved')]: { flowMode: 'graph' } }, settings: { 'qap.refreshOnSave': false } };
  assert.deepEqual(await hostCall(app, 'saveState', { state }), { ok: true, value: null });
  const text = readFileSync(join(app.storage, 'state.json'), 'utf8');
  assert.equal(text, JSON.stringify({ ...state, folder: join(scratch, 'Saved') }, null, 2));

  await app.driver.navigate().refresh();
  await waitForPage(app);
  assert.deepEqual(await app.run(() => hostEnvironment().state), state);
  assert.deepEqual(await app.run(() => Object.keys(hostEnvironment().state)), ['global', 'workspace', 'settings']);
  assert.equal(await app.run(() => hostEnvironment().folder), join(scratch, 'Saved'));
});

appTest('file changes under the folder reach onHostEvent listeners', { args: [project('Watched')] }, async (app) => {
  await waitForPage(app);
  const folder = join(scratch, 'Watched');
  await app.run(() => {
    window.__seen = [];
    window.__stop = onHostEvent('fs', (payload) => window.__seen.push(payload));
  });
  const unit = join(folder, 'mprcontents', 'unit.mxunit');
  writeFileSync(unit, 'one');
  const seen = await eventually(async () => {
    const events = await app.run(() => window.__seen);
    return events.find((e) => e.path === unit) && events;
  });
  assert.ok(['create', 'change'].includes(seen.find((e) => e.path === unit).kind));
  assert.deepEqual(await app.run(() => Object.keys(window.__seen[0])), ['path', 'kind']);

  // Made after the start, and deep: still reported, with its full path.
  mkdirSync(join(folder, '.qap', 'plans'), { recursive: true });
  const plan = join(folder, '.qap', 'plans', 'STORY-7.md');
  writeFileSync(plan, '# plan');
  await eventually(async () => (await app.run(() => window.__seen)).some((e) => e.path === plan));

  rmSync(unit);
  await eventually(async () => (await app.run(() => window.__seen)).some((e) => e.path === unit && e.kind === 'delete'));

  // Once the listener is removed, nothing more reaches it.
  await app.run(() => { window.__stop(); window.__seen = []; });
  writeFileSync(join(folder, 'later.txt'), 'x');
  await new Promise((r) => setTimeout(r, 1000));
  assert.deepEqual(await app.run(() => window.__seen), []);
});

appTest('exec runs a program named qap and answers its code and outputs', async (app) => {
  await waitForPage(app);
  const tools = join(scratch, 'tools dir');
  mkdirSync(tools, { recursive: true });
  const qap = join(tools, 'qap');
  writeFileSync(qap, '#!/bin/sh\nprintf "args:%s|" "$@"\nprintf "cwd:%s|" "$PWD"\nprintf "in:%s" "$(cat)"\necho "error: no project" >&2\nexit 3\n');
  chmodSync(qap, 0o755);

  const answer = await hostCall(app, 'exec', { file: qap, args: ['tree', '-p', '/My Projects/App.mpr'], cwd: tools, input: 'token\n' });
  assert.deepEqual(answer, { ok: true, value: { code: 3, stdout: `args:tree|args:-p|args:/My Projects/App.mpr|cwd:${tools}|in:token`, stderr: 'error: no project\n' } });
  assert.deepEqual(await app.run((file) => hostRequest('exec', { file, args: [] }).then((v) => Object.keys(v)), qap), ['code', 'stdout', 'stderr']);

  // The home folder when `cwd` names no folder; no input when it is not a text.
  const home = await hostCall(app, 'exec', { file: qap, args: [], cwd: join(tools, 'missing'), input: 5 });
  assert.equal(home.value.stdout, `args:|cwd:${app.home}|in:`);

  assert.deepEqual(await hostCall(app, 'exec', { file: '/bin/sh', args: [] }), { ok: false, message: 'Only qap runs from here, not /bin/sh' });
  assert.deepEqual(await hostCall(app, 'exec', { file: qap, args: 'tree' }), { ok: false, message: 'invalid type: string "tree", expected a sequence' });
  const notStarted = await hostCall(app, 'exec', { file: join(tools, 'none', 'qap'), args: [] });
  assert.deepEqual(notStarted.value, { code: null, stdout: '', stderr: '', error: `${join(tools, 'none', 'qap')}: No such file or directory (os error 2)` });
});

appTest('answers meant for a page that was reloaded never reach the new one', async (app) => {
  await waitForPage(app);
  const tools = mkdtempSync(join(scratch, 'slow-'));
  const qap = join(tools, 'qap');
  // Answers after the reload, and leaves a mark once it has written its answer.
  writeFileSync(qap, `#!/bin/sh\nsleep 1.5\necho stale-answer\ntouch "${tools}/done.$1"\n`);
  chmodSync(qap, 0o755);
  const runs = 20;
  await app.run((file, runs) => {
    for (let i = 0; i < runs; i++) hostRequest('exec', { file, args: [String(i)] }).catch(() => {});
  }, qap, runs);
  await app.run(() => location.reload());
  await waitForPage(app);
  await app.run(() => {
    window.__replies = [];
    const reply = window.__host.reply.bind(window.__host);
    window.__host.reply = (id, ok, value) => { window.__replies.push({ id, ok, value }); reply(id, ok, value); };
  });
  await eventually(() => Array.from({ length: runs }, (_, i) => existsSync(join(tools, `done.${i}`))).every(Boolean), { timeout: 20000 });
  await new Promise((r) => setTimeout(r, 500));
  const stale = (await app.run(() => window.__replies)).filter((r) => JSON.stringify(r.value ?? null).includes("stale-answer"));
  assert.deepEqual(stale, []);

  // The new page's own requests are answered as ever.
  writeFileSync(qap, '#!/bin/sh\necho new\n');
  assert.deepEqual(await hostCall(app, 'exec', { file: qap, args: [] }), { ok: true, value: { code: 0, stdout: 'new\n', stderr: '' } });
});

appTest('findFiles lists the project files below a folder', { args: [project('Found')] }, async (app) => {
  await waitForPage(app);
  const folder = join(scratch, 'Found');
  mkdirSync(join(folder, 'node_modules', 'x'), { recursive: true });
  writeFileSync(join(folder, 'node_modules', 'x', 'Other.mpr'), '');
  writeFileSync(join(folder, 'Second.MPR'), '');
  const found = await hostCall(app, 'findFiles', { root: folder, skip: ['Node_Modules'], extension: '.mpr' });
  assert.deepEqual(found, { ok: true, value: [join(folder, 'Found.mpr'), join(folder, 'Second.MPR')] });
  assert.deepEqual(await hostCall(app, 'findFiles', { extension: '.mpr' }), { ok: false, message: 'root is missing' });
});

const launcher = fakeLauncher(scratch);
const opened = launcher.opened;

appTest('openExternal and openPath refuse what is not theirs and hand on the rest', { env: launcher.env, files: { 'exports/notes.txt': 'saved' } }, async (app) => {
  await waitForPage(app);
  for (const url of ['file:///etc/passwd', 'javascript:alert(1)', ' https://example.com', 'https://example.com/a\nb']) {
    assert.deepEqual(await hostCall(app, 'openExternal', { url }), { ok: false, message: `Only web links open from here: ${url}` });
  }
  for (const path of ['/etc/passwd', `${app.storage}/../state.json`, 'exports/notes.txt']) {
    assert.deepEqual(await hostCall(app, 'openPath', { path }), { ok: false, message: 'Only the files the app saved open from here.' });
  }
  assert.deepEqual(opened(), [], 'nothing refused was launched');

  assert.deepEqual(await hostCall(app, 'openExternal', { url: 'HTTPS://Example.COM/Story?id=7' }), { ok: true, value: null });
  await eventually(() => opened().includes('HTTPS://Example.COM/Story?id=7'));
  assert.deepEqual(await hostCall(app, 'openPath', { path: join(app.storage, 'exports', 'notes.txt') }), { ok: true, value: null });
  // Handed on as a file:// address; the launcher gives a local file to the program by its path.
  await eventually(() => opened().includes(join(app.storage, 'exports', 'notes.txt')));
});

appTest('clipboard puts Unicode text on the CLIPBOARD selection', async (app) => {
  await waitForPage(app);
  const readClipboard = () => run(join(buildDir, 'test-helper', 'read-clipboard'), [], { env: { ...process.env, DISPLAY: app.display } }).then((r) => r.stdout);
  const text = 'Shop.Order_Customer ☃ é\nsecond line';
  assert.deepEqual(await hostCall(app, 'clipboard', { text }), { ok: true, value: null });
  assert.equal(await readClipboard(), text);
  assert.deepEqual(await hostCall(app, 'clipboard', { text: '' }), { ok: true, value: null });
  assert.equal(await readClipboard(), '');
  assert.deepEqual(await hostCall(app, 'clipboard', { text: 5 }), { ok: false, message: 'text is missing' });
});

// The chooser is a GTK window of its own; xdotool finds it by its title and types into it.
const CHOOSER = 'Open the folder of a Mendix project';
async function xdotool(app, ...args) {
  const { stdout } = await run('xdotool', args, { env: { ...process.env, DISPLAY: app.display } });
  return stdout.trim();
}
async function openChooser(app, start) {
  await app.run((start) => {
    window.__picked = hostRequest('pickFolder', { start }).then((value) => ({ value }), (e) => ({ error: e.message }));
  }, start);
  const id = await eventually(() => xdotool(app, 'search', '--onlyvisible', '--name', CHOOSER).then((ids) => ids.split('\n')[0]), { timeout: 20000 });
  await xdotool(app, 'windowfocus', '--sync', id);
  return id;
}
const pickedAnswer = (app) => app.run(() => window.__picked);

appTest('the folder chooser: cancel answers null and changes nothing', { args: [project('Before')] }, async (app) => {
  await waitForPage(app);
  await openChooser(app, scratch);
  await xdotool(app, 'key', 'Escape');
  assert.deepEqual(await eventually(() => pickedAnswer(app)), { value: null });
  assert.equal(existsSync(join(app.storage, 'state.json')), false);
  await app.driver.navigate().refresh();
  await waitForPage(app);
  assert.equal(await app.run(() => hostEnvironment().folder), join(scratch, 'Before'));
});

appTest('the folder chooser: a choice opens the folder and moves the watch', { args: [project('First')], state: { global: { kept: 1 } } }, async (app) => {
  await waitForPage(app);
  // Without folders inside, so that the chooser has nothing to select below the typed one.
  const chosen = project('Chosen', { contents: false });
  await openChooser(app, scratch);
  // The location field takes a typed path; Return chooses it.
  await xdotool(app, 'key', 'ctrl+l');
  await xdotool(app, 'type', '--delay', '20', chosen);
  await xdotool(app, 'key', 'Return');
  assert.deepEqual(await eventually(() => pickedAnswer(app), { timeout: 15000 }), { value: chosen });
  assert.deepEqual(JSON.parse(readFileSync(join(app.storage, 'state.json'), 'utf8')), { global: { kept: 1 }, folder: chosen });

  await app.driver.navigate().refresh();
  await waitForPage(app);
  assert.equal(await app.run(() => hostEnvironment().folder), chosen);
  await app.run(() => { window.__seen = []; onHostEvent('fs', (e) => window.__seen.push(e.path)); });
  writeFileSync(join(scratch, 'First', 'old.txt'), 'x');
  writeFileSync(join(chosen, 'new.txt'), 'x');
  await eventually(async () => (await app.run(() => window.__seen)).includes(join(chosen, 'new.txt')));
  assert.equal((await app.run(() => window.__seen)).includes(join(scratch, 'First', 'old.txt')), false);
});
