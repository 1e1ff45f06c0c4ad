import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { arrangeProjects, isHiddenRelativePath, isIgnoredChange, rowTextOf } from '../../src/extension/discovery';

const root = '/work/p';
function arrange(relative: string[]) {
  const set = arrangeProjects(
    relative.map((path) => `${root}/${path}`),
    (file) => file,
    (file) => file.slice(root.length + 1),
  );
  const strip = (files: readonly string[]) => files.map((file) => file.slice(root.length + 1));
  return { main: strip(set.main), copies: strip(set.copies) };
}

describe('discovery', () => {
  const cases: Array<{ name: string; files: string[]; main: string[]; copies: string[] }> = [
    { name: 'a project and a snapshot', files: ['.snapshots/2024-01/App.mpr', 'App.mpr'], main: ['App.mpr'], copies: ['.snapshots/2024-01/App.mpr'] },
    { name: 'only a hidden one: it is the project', files: ['.backup/App.mpr'], main: ['.backup/App.mpr'], copies: [] },
    {
      name: 'copies in reverse order',
      files: ['a/.s/1/App.mpr', 'a/App.mpr', 'a/.s/2/App.mpr'],
      main: ['a/App.mpr'],
      copies: ['a/.s/2/App.mpr', 'a/.s/1/App.mpr'],
    },
    { name: 'sorted in the locale\'s order, not by code point', files: ['b/B.mpr', 'a/Z.mpr', 'a/b.mpr'], main: ['a/b.mpr', 'a/Z.mpr', 'b/B.mpr'], copies: [] },
    { name: 'a file whose own name begins with "." is no copy', files: ['.App.mpr'], main: ['.App.mpr'], copies: [] },
    { name: 'none', files: [], main: [], copies: [] },
  ];
  for (const c of cases) {
    test(c.name, () => assert.deepEqual(arrange(c.files), { main: c.main, copies: c.copies }));
  }

  test('hidden folders and row texts', () => {
    assert.equal(isHiddenRelativePath('x/.git/App.mpr'), true);
    assert.equal(isHiddenRelativePath('x\\.s\\App.mpr'), true);
    assert.equal(isHiddenRelativePath('x/App.mpr'), false);
    assert.deepEqual(rowTextOf('App.mpr'), { label: 'App.mpr', description: '' });
    assert.deepEqual(rowTextOf('apps/sales/Sales.mpr'), { label: 'Sales.mpr', description: 'apps/sales' });
  });

  test('changes that do not refresh the App Explorer', () => {
    const ignored = ['node_modules/x/App.mpr', 'a/deployment/mprcontents/x.mxunit', '.mendix-cache/App.mpr', '.snapshots/1/App.mpr'];
    const seen = ['App.mpr', 'mprcontents/a/b.mxunit', 'sub/mprcontents/.x.mxunit'];
    for (const path of ignored) assert.equal(isIgnoredChange(path), true, path);
    for (const path of seen) assert.equal(isIgnoredChange(path), false, path);
  });
});
