import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { globToRegExp } from '../../src/workbench/base/glob';
import { posixPaths, windowsPaths, type PathRules } from '../../src/workbench/base/paths';

type Case = [name: keyof PathRules, args: string[], expected: unknown];

const windowsCases: Case[] = [
  ['normalize', ['C:/a/./b/../c'], 'C:\\a\\c'],
  ['normalize', ['C:'], 'C:\\'],
  ['normalize', ['C:\\'], 'C:\\'],
  ['normalize', ['c:x\\y'], 'c:\\x\\y'],
  ['normalize', ['a\\..\\..\\b'], '..\\b'],
  ['normalize', ['\\\\srv\\share\\x'], '\\\\srv\\share\\x'],
  ['normalize', ['//srv//share/x/'], '\\\\srv\\share\\x'],
  ['normalize', ['\\a\\..\\..'], '\\'],
  ['normalize', [''], '.'],
  ['normalize', ['./.'], '.'],
  ['join', ['C:\\a', 'b', '', '..\\c'], 'C:\\a\\c'],
  ['join', [], '.'],
  ['dirname', ['C:\\a\\b'], 'C:\\a'],
  ['dirname', ['C:\\a'], 'C:\\'],
  ['dirname', ['C:\\a\\b\\\\'], 'C:\\a'],
  ['dirname', ['a'], '.'],
  ['dirname', ['a/b/./c'], 'a/b/.'],
  ['basename', ['C:\\p\\App.MPR', '.mpr'], 'App'],
  ['basename', ['.mpr', '.mpr'], '.mpr'],
  ['basename', ['C:\\p\\'], 'p'],
  ['basename', ['C:/p/App.mpr'], 'App.mpr'],
  ['relative', ['C:\\Proj', 'c:\\proj\\Sub\\A.mpr'], 'Sub\\A.mpr'],
  ['relative', ['C:\\Proj', 'D:\\x'], 'D:\\x'],
  ['relative', ['C:\\', 'C:\\App.mpr'], 'App.mpr'],
  ['relative', ['C:\\Proj\\a\\b', 'C:\\Proj\\c'], '..\\..\\c'],
  ['relative', ['C:\\Proj', 'c:/PROJ/'], ''],
  ['relative', ['a\\b', 'c'], 'c'],
  ['isAbsolute', ['C:\\x'], true],
  ['isAbsolute', ['C:/x'], true],
  ['isAbsolute', ['C:x'], false],
  ['isAbsolute', ['\\x'], true],
  ['isAbsolute', ['//srv/share'], true],
  ['isAbsolute', ['x\\y'], false],
  ['isInside', ['C:\\Proj', 'C:\\Proj\\..cache'], true],
  ['isInside', ['C:\\Proj', 'c:\\proj\\mprcontents\\u\\x.mxunit'], true],
  ['isInside', ['C:\\Proj', 'C:\\Proj'], false],
  ['isInside', ['C:\\Proj', 'C:\\Proj\\..\\Other\\x'], false],
  ['isInside', ['C:\\Proj', 'D:\\Proj\\x'], false],
  ['same', ['C:\\Tools\\qap.exe', 'c:/tools/./QAP.EXE'], true],
];

const posixCases: Case[] = [
  ['normalize', ['/a/./b/../c'], '/a/c'],
  ['normalize', ['//a//b/'], '/a/b'],
  ['normalize', ['a/../../b'], '../b'],
  ['normalize', ['/..'], '/'],
  ['normalize', ['a\\b'], 'a\\b'],
  ['normalize', [''], '.'],
  ['join', ['/a', 'b', '', '../c'], '/a/c'],
  ['join', ['a', '/b'], 'a/b'],
  ['dirname', ['/a/b'], '/a'],
  ['dirname', ['/a'], '/'],
  ['dirname', ['/a/b//'], '/a'],
  ['dirname', ['a'], '.'],
  ['basename', ['/p/App.MPR', '.mpr'], 'App'],
  ['basename', ['/p/'], 'p'],
  ['basename', ['/p/a\\b'], 'a\\b'],
  ['relative', ['/proj', '/proj/Sub/A.mpr'], 'Sub/A.mpr'],
  ['relative', ['/proj', '/Proj/x'], '../Proj/x'],
  ['relative', ['/', '/App.mpr'], 'App.mpr'],
  ['relative', ['/a/b', '/a/b/'], ''],
  ['isAbsolute', ['/x'], true],
  ['isAbsolute', ['x/y'], false],
  ['isAbsolute', ['C:\\x'], false],
  ['isInside', ['/proj', '/proj/..cache'], true],
  ['isInside', ['/proj', '/PROJ/x'], false],
  ['isInside', ['/proj', '/proj'], false],
  ['isInside', ['/proj', '/proj/../x'], false],
  ['same', ['/usr/bin/qap', '/usr//bin/./qap'], true],
  ['same', ['/usr/bin/qap', '/USR/bin/qap'], false],
];

for (const [flavour, rules, cases] of [
  ['Windows', windowsPaths, windowsCases],
  ['POSIX', posixPaths, posixCases],
] as const) {
  describe(`${flavour} path rules`, () => {
    for (const [name, args, expected] of cases) {
      test(`${name}(${args.map((arg) => JSON.stringify(arg)).join(', ')}) is ${JSON.stringify(expected)}`, () => {
        const fn = rules[name] as (...a: string[]) => unknown;
        assert.equal(fn(...args), expected);
      });
    }
  });
}

describe('globToRegExp', () => {
  const cases: Array<[glob: string, matching: string[], notMatching: string[]]> = [
    ['**/{*.mpr,mprcontents/**}', ['App.mpr', 'sub/App.MPR', 'mprcontents/a/b.mxunit'], ['App.mprx', 'mprcontents', 'other/x']],
    ['{App.mpr,mprcontents/**}', ['App.mpr', 'mprcontents/x'], ['sub/App.mpr']],
    ['.qap/**', ['.qap/plans/S-1.md', '.qap/x'], ['xqap/a', '.qapx/a']],
    ['*.md', ['a.md', '.md'], ['a/b.md']],
    ['file?.txt', ['file1.txt'], ['file.txt', 'file/.txt']],
    ['a+b(1)[x]$^|.txt', ['a+b(1)[x]$^|.txt'], ['aab1x.txt']],
    ['a,b}', ['a,b}'], ['a']],
    ['', [''], ['a']],
    ['{a,b', ['a', 'b'], ['{a']],
  ];
  for (const [glob, matching, notMatching] of cases) {
    test(`${JSON.stringify(glob)}`, () => {
      const expression = globToRegExp(glob);
      for (const path of matching) assert.ok(expression.test(path), `${path} should match`);
      for (const path of notMatching) assert.ok(!expression.test(path), `${path} should not match`);
    });
  }
});
