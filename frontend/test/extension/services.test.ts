// The project services against the workbench's interface, with a fake host and a fake runtime:
// discovery through findFiles, the run context of withProject, and the refresh on save.
import { strict as assert } from 'node:assert';
import { afterEach, beforeEach, describe, mock, test } from 'node:test';
import * as vscode from 'vscode';
import { explorerRoots } from '../../src/extension/appExplorer/explorer';
import { registerOpenViewCommand } from '../../src/extension/openViews';
import { findProjects, isInHiddenFolder, NO_PROJECT, projectRowText } from '../../src/extension/projects';
import { KORVANE_MISSING, MISSING_QAP } from '../../src/extension/qapRunner';
import { projectTree } from '../../src/extension/queries';
import { SAVE_REFRESH_MS, watchProjectSaves } from '../../src/extension/refresh';
import { treeItemOf } from '../../src/extension/rowTree';
import { withProject } from '../../src/extension/runContext';
import { usePathRules } from '../../src/workbench/base/paths';
import { treeRow } from '../../src/workbench/base/treeItem';
import { createExtensionContext } from '../../src/workbench/services/extensionContext';
import { loadSavedState } from '../../src/workbench/services/storedState';
import { installWorkbench, key, settle as settleDom, texts } from '../dom';
import { environment, fakeHost, removeFakeHost, type FakeHost } from '../fakeHost';
import { installFakeRuntime, type FakeRuntime } from './fakeRuntime';

const FOLDER = '/work/orders';
let host: FakeHost;
let rt: FakeRuntime;

beforeEach(() => {
  usePathRules('linux');
  host = fakeHost({ folder: FOLDER });
  loadSavedState({});
  rt = installFakeRuntime({ path: '/usr/bin', existing: ['/opt/korvane/bin/qap'] });
});
afterEach(() => {
  mock.timers.reset();
  removeFakeHost();
});

const setting = (key: string, value: unknown) => vscode.workspace.getConfiguration('qap').update(key, value);
const settle = () => new Promise((resolve) => setImmediate(resolve));

describe('findProjects', () => {
  test('asks the host for .mpr files and splits off the copies', async () => {
    const found = findProjects();
    const [request] = host.of('findFiles');
    assert.deepEqual(request.args, { root: FOLDER, extension: '.mpr', skip: ['node_modules', 'deployment', '.mendix-cache', '.git'] });
    host.reply(request, true, [`${FOLDER}/.snapshots/1/App.mpr`, `${FOLDER}/b/B.mpr`, `${FOLDER}/App.mpr`, `${FOLDER}/.snapshots/2/App.mpr`]);
    const { main, copies } = await found;
    assert.deepEqual(main.map((uri) => uri.fsPath), [`${FOLDER}/App.mpr`, `${FOLDER}/b/B.mpr`]);
    assert.deepEqual(copies.map((uri) => uri.fsPath), [`${FOLDER}/.snapshots/2/App.mpr`, `${FOLDER}/.snapshots/1/App.mpr`]);
    assert.deepEqual(projectRowText(main[1]), { label: 'B.mpr', description: 'b' });
    assert.equal(isInHiddenFolder(copies[0]), true);
  });
});

describe('withProject', () => {
  const context = () => createExtensionContext(environment({ folder: FOLDER }));
  const project = vscode.Uri.file(`${FOLDER}/App.mpr`);

  test('runs the located qap with the project and the korvane setting read at each run', async () => {
    rt.answer = () => ({ stdout: '{"schemaVersion":1,"modules":[]}' });
    assert.deepEqual(await withProject(context(), project, projectTree), { schemaVersion: 1, modules: [] });
    await setting('korvanePath', '/opt/korvane/korvane');
    await setting('path', '/custom/qap');
    await withProject(context(), project, projectTree);
    assert.deepEqual(rt.runs.map((run) => [run.file, run.args]), [
      ['/opt/korvane/bin/qap', ['tree', '-p', `${FOLDER}/App.mpr`]],
      ['/custom/qap', ['tree', '-p', `${FOLDER}/App.mpr`, '--korvane', '/opt/korvane/korvane']],
    ]);
  });

  test('no helper program, korvane missing, another failure: error records', async () => {
    installFakeRuntime({ existing: [] });
    assert.deepEqual(await withProject(context(), project, projectTree), { type: 'error', message: MISSING_QAP });
    rt = installFakeRuntime({ existing: ['/opt/korvane/bin/qap'] });
    rt.answer = () => ({ code: 1, stderr: 'error: korvane was not found. Install it' });
    const missing = await withProject(context(), project, projectTree);
    assert.equal((missing as { message: string }).message, KORVANE_MISSING);
    assert.equal((missing as { link: { text: string } }).link.text, 'How to install korvane');
    rt.answer = () => ({ stdout: 'Traceback' });
    assert.deepEqual(await withProject(context(), project, projectTree), { type: 'error', message: 'qap did not return valid JSON. Is it up to date?' });
  });
});

describe('refresh on save', () => {
  const change = (path: string) => host.event('fs', { path, kind: 'change' });

  test('a burst of changes reads once, a second after the last; ignored files and a switched-off setting do nothing', async () => {
    mock.timers.enable({ apis: ['setTimeout'] });
    let reads = 0;
    const watch = watchProjectSaves('**/{*.mpr,mprcontents/**}', () => reads++, { ignore: (file) => file.fsPath.includes('/.snap/') });
    for (let i = 0; i < 5; i++) {
      change(`${FOLDER}/mprcontents/u/${i}.mxunit`);
      mock.timers.tick(SAVE_REFRESH_MS - 1);
    }
    assert.equal(reads, 0);
    mock.timers.tick(1);
    assert.equal(reads, 1);

    change(`${FOLDER}/.snap/App.mpr`);
    change(`${FOLDER}/other.txt`);
    change('/elsewhere/App.mpr');
    mock.timers.tick(SAVE_REFRESH_MS);
    assert.equal(reads, 1);

    await setting('refreshOnSave', false);
    change(`${FOLDER}/App.mpr`);
    mock.timers.tick(SAVE_REFRESH_MS);
    assert.equal(reads, 1);
    await setting('refreshOnSave', true);
    host.event('fs', { path: `${FOLDER}/App.mpr`, kind: 'delete' });
    mock.timers.tick(SAVE_REFRESH_MS);
    assert.equal(reads, 2);

    change(`${FOLDER}/App.mpr`);
    watch.dispose();
    mock.timers.tick(SAVE_REFRESH_MS);
    assert.equal(reads, 2);
    await settle();
  });
});

describe('open-view commands', () => {
  const context = () => createExtensionContext(environment({ folder: FOLDER }));
  const calls: unknown[][] = [];
  const open = (_context: unknown, project: vscode.Uri, ...texts: unknown[]) => calls.push([project.fsPath, ...texts]);
  const answerFind = async (paths: string[]) => {
    await settleDom();
    host.reply(host.of('findFiles').at(-1)!, true, paths);
    await settleDom();
  };

  test('a given project and texts go through; a non-text first argument passes the project alone', async () => {
    calls.length = 0;
    const registration = registerOpenViewCommand(context(), 'qap.test.open', open);
    const project = vscode.Uri.file(`${FOLDER}/App.mpr`);
    await vscode.commands.executeCommand('qap.test.open', project, 'Sales.Page', 'layout');
    await vscode.commands.executeCommand('qap.test.open', project, { not: 'text' }, 'ignored');
    assert.deepEqual(calls, [[`${FOLDER}/App.mpr`, 'Sales.Page', 'layout'], [`${FOLDER}/App.mpr`]]);
    registration.dispose();
  });

  test('without a project: the only one, the user\'s pick among several, or the no-project message', async () => {
    const page = installWorkbench();
    calls.length = 0;
    const registration = registerOpenViewCommand(context(), 'qap.test.open', open);

    const single = vscode.commands.executeCommand('qap.test.open');
    await answerFind([`${FOLDER}/App.mpr`, `${FOLDER}/.snap/App.mpr`]);
    await single;
    assert.deepEqual(calls, [[`${FOLDER}/App.mpr`]]);

    const several = vscode.commands.executeCommand('qap.test.open', undefined, 'Sales.ACT');
    await answerFind([`${FOLDER}/b/B.mpr`, `${FOLDER}/a/A.mpr`]);
    const input = page.document.querySelector<HTMLInputElement>('.quick-input-widget input')!;
    assert.equal(input.placeholder, 'Which Mendix project?');
    assert.deepEqual(texts(page.document.querySelectorAll('.quick-input-row .label')), ['A.mpr', 'B.mpr']);
    assert.deepEqual(texts(page.document.querySelectorAll('.quick-input-row .description')), ['a', 'b']);
    key(input, 'ArrowDown');
    key(input, 'Enter');
    await several;
    assert.deepEqual(calls.at(-1), [`${FOLDER}/b/B.mpr`, 'Sales.ACT', undefined]);

    const cancelled = vscode.commands.executeCommand('qap.test.open');
    await answerFind([`${FOLDER}/b/B.mpr`, `${FOLDER}/a/A.mpr`]);
    key(page.document.querySelector<HTMLInputElement>('.quick-input-widget input')!, 'Escape');
    await cancelled;
    assert.equal(calls.length, 2);

    const none = vscode.commands.executeCommand('qap.test.open');
    await answerFind([]);
    await none;
    assert.equal(calls.length, 2);
    assert.deepEqual(texts(page.document.querySelectorAll('.notification.error .notification-message')), [NO_PROJECT]);
    registration.dispose();
  });
});

describe('rows as tree items', () => {
  test('icon colour, formatted tooltip shown as its plain text, command, context value and id', () => {
    const row = treeRow(
      treeItemOf({
        id: '/p/App.mpr',
        label: '#17 Cancel_it (now)',
        description: 'Inbox · High',
        icon: 'comment',
        color: 'charts.red',
        tooltip: [{ markdown: '**' }, { text: '#17 Cancel_it (now) *really*' }, { markdown: '**' }, { markdown: '\n\n' }, { text: 'Page: A.B' }],
        state: 0,
        contextValue: 'qap.feedback',
        command: { command: 'qap.openFeedback', arguments: ['/p/App.mpr', 'u-1'] },
      }),
    );
    assert.deepEqual(row, {
      label: '#17 Cancel_it (now)',
      description: 'Inbox · High',
      tooltip: '#17 Cancel_it (now) *really*\n\nPage: A.B',
      icon: { id: 'comment', color: 'charts.red' },
      collapsibleState: 0,
      command: { command: 'qap.openFeedback', title: '#17 Cancel_it (now)', arguments: ['/p/App.mpr', 'u-1'] },
      contextValue: 'qap.feedback',
      id: '/p/App.mpr',
    });
  });
});

describe('App Explorer roots', () => {
  const context = () => createExtensionContext(environment({ folder: FOLDER }));
  const uri = (relative: string) => vscode.Uri.file(`${FOLDER}/${relative}`);

  test('two projects and three copies: two project rows and "Backups and copies" with its count', async () => {
    const rows = await explorerRoots(context(), {
      main: [uri('a/App.mpr'), uri('b/App.mpr')],
      copies: [uri('.s/3/App.mpr'), uri('.s/2/App.mpr'), uri('.s/1/App.mpr')],
    });
    assert.deepEqual(rows.map((row) => [row.label, row.description, row.icon, row.state, row.id ?? null]), [
      ['App.mpr', 'a', 'project', 1, `${FOLDER}/a/App.mpr`],
      ['App.mpr', 'b', 'project', 1, `${FOLDER}/b/App.mpr`],
      ['Backups and copies', '3', 'history', 1, null],
    ]);
    assert.equal(rows[0].tooltip, `${FOLDER}/a/App.mpr`);
    assert.equal(rows[2].tooltip, 'Copies of the project in hidden folders, such as snapshots');
    const copies = await rows[2].children!();
    assert.deepEqual(copies.map((row) => [row.label, row.description]), [['.s/3', 'App.mpr'], ['.s/2', 'App.mpr'], ['.s/1', 'App.mpr']]);
    assert.equal(rt.runs.length, 0, 'nothing is read until a project is opened');
  });

  test('one project: its content at the top, then the copies', async () => {
    rt.answer = () => ({ stdout: JSON.stringify({ schemaVersion: 1, modules: [{ name: 'Sales', origin: 'own', children: [] }] }) });
    const rows = await explorerRoots(context(), { main: [uri('App.mpr')], copies: [uri('.s/1/App.mpr')] });
    assert.deepEqual(rows.map((row) => row.label), ['App security', 'Sales', 'Backups and copies']);
  });
});
