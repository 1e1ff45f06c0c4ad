import { strict as assert } from 'node:assert';
import { afterEach, describe, test } from 'node:test';
import { usePathRules } from '../../src/workbench/base/paths';
import { RelativePattern, Uri } from '../../src/workbench/base/uri';

afterEach(() => usePathRules('linux'));

describe('Uri with Windows rules', () => {
  test('file paths become file URIs and back', () => {
    usePathRules('win32');
    const cases: Array<[path: string, uriPath: string, text: string, fsPath: string]> = [
      ['C:\\Project\\App.mpr', '/C:/Project/App.mpr', 'file:///C:/Project/App.mpr', 'C:\\Project\\App.mpr'],
      ['C:\\My Project\\App.mpr', '/C:/My Project/App.mpr', 'file:///C:/My%20Project/App.mpr', 'C:\\My Project\\App.mpr'],
      ['c:/a/./b/../App.mpr', '/c:/a/App.mpr', 'file:///c:/a/App.mpr', 'c:\\a\\App.mpr'],
      ['\\\\srv\\share\\App.mpr', '//srv/share/App.mpr', 'file:////srv/share/App.mpr', '\\\\srv\\share\\App.mpr'],
    ];
    for (const [path, uriPath, text, fsPath] of cases) {
      const uri = Uri.file(path);
      assert.deepEqual([uri.scheme, uri.authority, uri.path, uri.toString(), uri.fsPath], ['file', '', uriPath, text, fsPath]);
      assert.equal(Uri.parse(text).fsPath, fsPath);
    }
  });

  test('a drive path given to parse takes the drive letter for a scheme', () => {
    usePathRules('win32');
    const uri = Uri.parse('C:\\x');
    assert.equal(uri.scheme, 'c');
    assert.equal(uri.path, '\\x');
  });

  test('joinPath of a file URI joins by the path rules', () => {
    usePathRules('win32');
    assert.equal(Uri.joinPath(Uri.file('C:\\app'), 'dist', '..', 'media', 'icon.png').fsPath, 'C:\\app\\media\\icon.png');
  });
});

describe('Uri with POSIX rules', () => {
  test('file paths become file URIs and back; a backslash is part of a name', () => {
    usePathRules('linux');
    const cases: Array<[path: string, uriPath: string, text: string]> = [
      ['/home/u/My Project/App.mpr', '/home/u/My Project/App.mpr', 'file:///home/u/My%20Project/App.mpr'],
      ['/a/./b/../c', '/a/c', 'file:///a/c'],
      ['/a/b\\c#1', '/a/b\\c#1', 'file:///a/b%5Cc%231'],
      ['rel/x', '/rel/x', 'file:///rel/x'],
    ];
    for (const [path, uriPath, text] of cases) {
      const uri = Uri.file(path);
      assert.deepEqual([uri.path, uri.fsPath, uri.toString()], [uriPath, uriPath, text]);
      assert.equal(Uri.parse(text).fsPath, uriPath);
    }
  });

  test('joinPath of a file URI joins by the path rules', () => {
    usePathRules('linux');
    assert.equal(Uri.joinPath(Uri.file('/opt/app'), 'dist', '../media/icon.png').toString(), 'file:///opt/app/media/icon.png');
  });
});

describe('Uri texts', () => {
  test('parse keeps the parts, decodes only the path and lower-cases the scheme', () => {
    const uri = Uri.parse('HTTPS://Portal.example.com/a%20b/c?q=%20x#top%20');
    assert.deepEqual(
      [uri.scheme, uri.authority, uri.path, uri.query, uri.fragment],
      ['https', 'Portal.example.com', '/a b/c', 'q=%20x', 'top%20'],
    );
    assert.equal(uri.toString(), 'https://Portal.example.com/a%20b/c?q=%20x#top%20');
  });

  test('the authority slashes: always for file, http and https, else only with an authority', () => {
    assert.equal(Uri.parse('mailto:someone@example.com').toString(), 'mailto:someone%40example.com');
    assert.equal(Uri.from({ scheme: 'command', path: 'qap.login' }).toString(), 'command:qap.login');
    assert.equal(Uri.from({ scheme: 'http', path: '/x' }).toString(), 'http:///x');
    assert.equal(Uri.parse('qap://qap.localhost/dist/webview.js').toString(), 'qap://qap.localhost/dist/webview.js');
  });

  test('a malformed escape in the path fails; a text without the form is a file path', () => {
    assert.throws(() => Uri.parse('file:///a%zz'), Error);
    assert.throws(() => Uri.parse('https://x/%E0%A4%A'), Error);
    assert.equal(Uri.parse('no scheme here').toString(), 'file:///no%20scheme%20here');
  });

  test('joinPath of another scheme drops one trailing slash; with replaces what it is given', () => {
    const base = Uri.parse('qap://qap.localhost/dist/');
    assert.equal(Uri.joinPath(base, 'a', 'b.js').toString(), 'qap://qap.localhost/dist/a/b.js');
    const changed = base.with({ path: '/file', query: 'path=x' });
    assert.deepEqual([changed.scheme, changed.authority, changed.path, changed.query], ['qap', 'qap.localhost', '/file', 'path=x']);
    assert.equal(base.with({ authority: null }).authority, '');
  });

  test('as JSON a URI is {scheme, path, fsPath}; it never changes', () => {
    const uri = Uri.file('/p/App.mpr');
    assert.equal(JSON.stringify({ uri }), '{"uri":{"scheme":"file","path":"/p/App.mpr","fsPath":"/p/App.mpr"}}');
    assert.throws(() => {
      (uri as unknown as { path: string }).path = '/other';
    }, TypeError);
  });

  test('RelativePattern takes a text base as a file path', () => {
    assert.equal(new RelativePattern('/p', '**/*.mpr').baseUri.toString(), 'file:///p');
    const base = Uri.file('/q');
    assert.equal(new RelativePattern(base, '*').baseUri, base);
    assert.equal(new RelativePattern({ uri: base }, '*').baseUri, base);
  });
});
