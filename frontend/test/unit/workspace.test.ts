import { strict as assert } from 'node:assert';
import { afterEach, describe, test } from 'node:test';
import { usePathRules } from '../../src/workbench/base/paths';
import { RelativePattern, Uri } from '../../src/workbench/base/uri';
import * as workspace from '../../src/workbench/services/workspace';
import { fakeHost, removeFakeHost } from '../fakeHost';

afterEach(() => {
  removeFakeHost();
  usePathRules('linux');
});

function watch(pattern: workspace.GlobPattern) {
  const seen: string[] = [];
  const watcher = workspace.createFileSystemWatcher(pattern);
  watcher.onDidCreate((uri) => seen.push(`create ${uri.fsPath}`));
  watcher.onDidChange((uri) => seen.push(`change ${uri.fsPath}`));
  watcher.onDidDelete((uri) => seen.push(`delete ${uri.fsPath}`));
  return { seen, watcher };
}

describe('file-system watchers', () => {
  test('Windows: events below the folder that match the glob, by kind', () => {
    usePathRules('win32');
    const host = fakeHost({ platform: 'win32', folder: 'C:\\Proj' });
    const { seen, watcher } = watch('**/{*.mpr,mprcontents/**}');
    const events: Array<[path: string, kind: string]> = [
      ['C:\\Proj\\App.mpr', 'change'],
      ['c:\\proj\\mprcontents\\u\\x.mxunit', 'create'],
      ['C:\\Proj\\sub\\Old.MPR', 'delete'],
      ['C:\\Other\\App.mpr', 'change'],
      ['C:\\Proj', 'change'],
      ['C:\\Proj\\readme.txt', 'change'],
      ['C:\\Proj\\App.mpr', 'rename'],
    ];
    for (const [path, kind] of events) host.event('fs', { path, kind });
    assert.deepEqual(seen, [
      'change C:\\Proj\\App.mpr',
      'create c:\\proj\\mprcontents\\u\\x.mxunit',
      'delete C:\\Proj\\sub\\Old.MPR',
      'change C:\\Proj\\App.mpr',
    ]);
    watcher.dispose();
    host.event('fs', { path: 'C:\\Proj\\App.mpr', kind: 'change' });
    assert.equal(seen.length, 4);
  });

  test('POSIX: a relative pattern watches its own base; a glob without a folder hears nothing', () => {
    const host = fakeHost({});
    const loose = watch('**/*.mpr');
    const plans = watch(new RelativePattern('/home/u/Order Desk', '.qap/**'));
    host.event('fs', { path: '/home/u/Order Desk/.qap/plans/S-1.md', kind: 'create' });
    host.event('fs', { path: '/home/u/Order Desk/OrderDesk.mpr', kind: 'change' });
    host.event('fs', { path: '/home/u/order desk/.qap/x', kind: 'change' });
    assert.deepEqual(plans.seen, ['create /home/u/Order Desk/.qap/plans/S-1.md']);
    assert.deepEqual(loose.seen, []);
  });
});

describe('findFiles', () => {
  test('asks the host for the extension at the end of the glob, under the folder, with the skip list', async () => {
    const host = fakeHost({ folder: '/p' });
    const found = workspace.findFiles('**/*.mpr', '**/node_modules/**', 10);
    void workspace.findFiles('**/*');
    void workspace.findFiles('**/*.{mpr,x}');
    void workspace.findFiles(new RelativePattern('/q', 'deep/*.mxunit'));
    assert.deepEqual(
      host.of('findFiles').map((request) => request.args),
      [
        { root: '/p', extension: '.mpr', skip: ['node_modules', 'deployment', '.mendix-cache', '.git'] },
        { root: '/p', extension: '', skip: workspace.FIND_FILES_SKIP },
        { root: '/p', extension: '', skip: workspace.FIND_FILES_SKIP },
        { root: '/q', extension: '.mxunit', skip: workspace.FIND_FILES_SKIP },
      ],
    );
    host.reply(host.of('findFiles')[0], true, ['/p/b/B.mpr', '/p/A.mpr']);
    assert.deepEqual((await found).map((uri) => uri.toString()), ['file:///p/b/B.mpr', 'file:///p/A.mpr']);
  });

  test('without a folder the result is empty; a host failure rejects', async () => {
    const host = fakeHost({});
    assert.deepEqual(await workspace.findFiles('**/*.mpr'), []);
    assert.equal(host.requests.length, 0);
    const withFolder = fakeHost({ folder: '/p' });
    const failing = workspace.findFiles('**/*.mpr');
    withFolder.reply(withFolder.requests[0], false, 'root is missing');
    await assert.rejects(failing, { message: 'root is missing' });
  });
});

describe('the folder and relative paths', () => {
  test('Windows: asRelativePath inside the folder, of the folder itself and outside it', () => {
    usePathRules('win32');
    fakeHost({ platform: 'win32', folder: 'C:\\Proj' });
    assert.equal(workspace.asRelativePath('C:\\Proj\\a\\App.mpr'), 'a/App.mpr');
    assert.equal(workspace.asRelativePath(Uri.file('c:\\proj\\a\\App.mpr'), true), 'Proj/a/App.mpr');
    assert.equal(workspace.asRelativePath('D:\\x'), 'D:\\x');
    assert.equal(workspace.asRelativePath('C:\\Proj'), '');
    assert.equal(workspace.asRelativePath('C:\\Proj', true), 'Proj/');
  });

  test('POSIX: the folder record, its name, and paths given back unchanged without a folder', () => {
    fakeHost({ folder: '/home/u/Order Desk' });
    const [folder] = workspace.workspaceFolders()!;
    assert.deepEqual([folder.uri.toString(), folder.name, folder.index], ['file:///home/u/Order%20Desk', 'Order Desk', 0]);
    assert.equal(workspace.workspaceName(), 'Order Desk');
    assert.equal(workspace.asRelativePath('/home/u/Order Desk/OrderDesk.mpr'), 'OrderDesk.mpr');
    fakeHost({});
    assert.equal(workspace.workspaceFolders(), undefined);
    assert.equal(workspace.asRelativePath('/x/y'), '/x/y');
  });

  test('openTextDocument asks the host to open the file and gives {uri}', async () => {
    const host = fakeHost({});
    const uri = Uri.file('/home/user/.config/Korvane Companion/globalStorage/feedback/a.png');
    const opened = workspace.openTextDocument(uri);
    host.reply(host.of('openPath')[0], true, null);
    assert.equal((await opened).uri, uri);
    assert.deepEqual(host.of('openPath')[0].args, { path: uri.fsPath });
  });
});
