import { strict as assert } from 'node:assert';
import { JSDOM } from 'jsdom';
import { afterEach, beforeEach, describe, test } from 'node:test';
import { Uri } from '../../src/workbench/base/uri';
import { framePage, pageNonce } from '../../src/workbench/base/webviewHtml';
import { ContextMenu } from '../../src/workbench/browser/contextMenu';
import type { EditorArea } from '../../src/workbench/browser/editors';
import { frameScript } from '../../src/workbench/browser/webviewFrameScript';
import { registerCommand } from '../../src/workbench/services/commands';
import { createWebviewPanel, installWebviewHooks, type WebviewPanel } from '../../src/workbench/services/webviewPanels';
import { fakeHost, removeFakeHost } from '../fakeHost';
import { installWorkbench, settle, texts, type TestPage } from '../dom';

const PAGE = `<!DOCTYPE html>
<html lang="en">
<head>
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src 'nonce-abc123';">
</head>
<body>
<div id="status"></div>
<script nonce="abc123" src="view.js"></script>
</body>
</html>`;

let page: TestPage;
let editors: EditorArea;
const hooks = globalThis as unknown as {
  __qapWebview(id: number, message: string): void;
  __qapWebviewState(id: number): string | undefined;
  __qapWebviewSetState(id: number, state: string): void;
  __qapWebviewMenu(id: number, x: number, y: number, context: string): void;
  __qapWebviewKey(press: Record<string, unknown>): boolean;
};

/** Lets the frame's document "load": jsdom does not run srcdoc pages, so its window is a stand-in. */
function loadFrame(panel: WebviewPanel): unknown[] {
  const posted: unknown[] = [];
  const frame = panel.webview.frame;
  const frameDocument = page.document.implementation.createHTMLDocument('view');
  Object.defineProperty(frame, 'contentDocument', { configurable: true, get: () => frameDocument });
  Object.defineProperty(frame, 'contentWindow', {
    configurable: true,
    get: () => ({ location: { href: 'about:srcdoc' }, postMessage: (message: unknown, origin: string) => posted.push([message, origin]) }),
  });
  frame.dispatchEvent(new page.window.Event('load'));
  return posted;
}

beforeEach(() => {
  const workbench = installWorkbench();
  page = workbench;
  editors = workbench.parts.editors;
  fakeHost({ exeDir: '/opt/korvane' });
  installWebviewHooks();
});
afterEach(() => {
  ContextMenu.hide();
  removeFakeHost();
});

describe('the page in the frame', () => {
  test('the theme link goes right after <head>, the frame script with the page nonce right after <body>', () => {
    const script = frameScript(7);
    const written = framePage(PAGE, 'qap://qap.localhost', script);
    assert.equal(pageNonce(PAGE), 'abc123');
    assert.equal(
      written,
      PAGE.replace('<head>', '<head>\n  <link rel="stylesheet" href="qap://qap.localhost/theme.css">').replace(
        '<body>',
        `<body>\n  <script nonce="abc123">${script}</script>`,
      ),
    );
    assert.equal(pageNonce('<script data-nonce="x" nonce=\'y\'>'), '', 'only a double-quoted nonce attribute counts');
    assert.equal(framePage('<html><body class="x">', 'o', 's'), '<html><body class="x">', 'a tag with attributes is not matched');
  });

  test('a panel writes its html into an iframe.webview in its tab, with the tab icon of its type', () => {
    const panel = createWebviewPanel('qap.domainModel', 'OrderDesk', -1, { enableScripts: true, retainContextWhenHidden: true });
    panel.webview.html = PAGE;
    const frame = editors.activeEditor!.pane.querySelector('iframe.webview')!;
    assert.equal(frame, panel.webview.frame);
    assert.equal(frame.getAttribute('title'), 'View');
    assert.equal(frame.getAttribute('srcdoc'), framePage(PAGE, page.window.location.origin, frameScript(panel.webview.panelId)));
    assert.equal(panel.webview.html, PAGE);
    assert.equal(panel.webview.cspSource, page.window.location.origin);
    assert.deepEqual(panel.webview.options, { enableScripts: true, retainContextWhenHidden: true });
    const icons: Array<[string, string]> = [
      ['qap.domainModel', 'type-hierarchy'],
      ['qap.flow', 'server-process'],
      ['qap.verify', 'checklist'],
      ['qap.appSecurity', 'shield'],
      ['other.type', 'preview'],
    ];
    for (const [type, icon] of icons) {
      createWebviewPanel(type, type);
      assert.ok(editors.activeEditor!.tab.querySelector(`.tab-icon .codicon-${icon}`), `${type} has ${icon}`);
    }
  });
});

describe('messages to the view', () => {
  test('messages posted before the page has loaded wait, in order, as JSON copies; later ones go at once', async () => {
    const panel = createWebviewPanel('qap.flow', 'ACT_Order');
    panel.webview.html = PAGE;
    const model = { type: 'model', project: Uri.file('/p/App.mpr'), when: undefined, list: [1, 2] };
    assert.equal(await panel.webview.postMessage({ type: 'loading' }), true);
    await panel.webview.postMessage(model);
    model.list.push(3);
    const blank = panel.webview.frame.contentDocument;
    panel.webview.frame.dispatchEvent(new page.window.Event('load'));
    assert.equal(panel.webview.frame.contentDocument, blank, 'the first blank page does not count as loaded');

    const posted = loadFrame(panel);
    assert.deepEqual(posted, [
      [{ type: 'loading' }, '*'],
      [{ type: 'model', project: { scheme: 'file', path: '/p/App.mpr', fsPath: '/p/App.mpr' }, list: [1, 2] }, '*'],
    ]);
    await panel.webview.postMessage({ type: 'usage' });
    assert.deepEqual(posted[2], [{ type: 'usage' }, '*']);
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    assert.throws(() => panel.webview.postMessage(cyclic), TypeError);
  });

  test('a new html starts a new document, and messages wait for it', () => {
    const panel = createWebviewPanel('qap.page', 'Home');
    panel.webview.html = PAGE;
    const first = loadFrame(panel);
    panel.webview.html = PAGE.replace('status', 'other');
    void panel.webview.postMessage({ type: 'page' });
    assert.equal(first.length, 0);
    panel.webview.frame.dispatchEvent(new page.window.Event('load'));
    assert.equal(first.length, 0, 'the old document loading again does not count');
    assert.deepEqual(loadFrame(panel), [[{ type: 'page' }, '*']]);
  });
});

describe('the hooks of the frames', () => {
  test('messages and state reach the open panel; closed panels are ignored', () => {
    const panel = createWebviewPanel('qap.board', 'Board');
    const id = panel.webview.panelId;
    const heard: unknown[] = [];
    panel.webview.onDidReceiveMessage((message) => heard.push(message));
    hooks.__qapWebview(id, '{"type":"ready"}');
    assert.deepEqual(heard, [{ type: 'ready' }]);
    assert.equal(hooks.__qapWebviewState(id), undefined);
    hooks.__qapWebviewSetState(id, '{"column":"Done"}');
    panel.webview.html = PAGE;
    assert.equal(hooks.__qapWebviewState(id), '{"column":"Done"}', 'the state survives a new html');
    panel.dispose();
    hooks.__qapWebview(id, '{"type":"late"}');
    hooks.__qapWebviewMenu(id, 1, 1, '{"qapName":"x"}');
    assert.deepEqual(heard, [{ type: 'ready' }]);
    assert.equal(hooks.__qapWebviewState(id), undefined);
    assert.equal(page.document.querySelector('.context-menu'), null);
  });

  test('a context menu from the view: webview/context entries for the record, at the frame position, run with the record', async () => {
    const ran: unknown[] = [];
    const copy = registerCommand('qap.menu.copyName', (context: unknown) => ran.push(context));
    const panel = createWebviewPanel('qap.domainModel', 'OrderDesk');
    panel.webview.frame.getBoundingClientRect = () => ({ left: 100, top: 50 }) as DOMRect;
    const context = { webviewSection: 'entity', qapRef: 'entity:Sales.Order', qapName: 'Sales.Order', webviewId: 'spoofed' };
    hooks.__qapWebviewMenu(panel.webview.panelId, 10, 20, JSON.stringify(context));
    const menu = page.document.querySelector<HTMLElement>('.context-menu')!;
    assert.equal(menu.style.left, '110px');
    assert.deepEqual(texts(menu.querySelectorAll('.label')), [
      'Show Details',
      'Show Only This and Its Links',
      'Open Security of This Module',
      'Add Annotation…',
      'Copy Name',
      'Copy Reference',
    ]);
    const entry = [...menu.querySelectorAll<HTMLElement>('.menu-item')].find((item) => item.textContent!.includes('Copy Name'))!;
    entry.click();
    await settle();
    assert.deepEqual(ran, [context]);
    copy.dispose();
  });

  test('keys from the view go to the key dispatcher: Ctrl+W closes the tab, Ctrl+C is not bound', () => {
    const panel = createWebviewPanel('qap.flow', 'Flow');
    let disposed = 0;
    panel.onDidDispose(() => disposed++);
    const press = (key: string, ctrlKey: boolean) => hooks.__qapWebviewKey({ key, ctrlKey, shiftKey: false, altKey: false, metaKey: false });
    assert.equal(press('c', true), false);
    assert.equal(press('w', true), true);
    assert.equal(disposed, 1);
    assert.equal(editors.editors.length, 0);
  });
});

describe('panels', () => {
  test('view state follows the tab; dispose fires once; a closed panel fires no view state', () => {
    const first = createWebviewPanel('qap.domainModel', 'A');
    const second = createWebviewPanel('qap.flow', 'B');
    const changes: string[] = [];
    for (const [name, panel] of [['A', first], ['B', second]] as const) {
      panel.onDidChangeViewState(({ webviewPanel }) => changes.push(`${name} ${webviewPanel.active} ${webviewPanel.visible}`));
      panel.onDidDispose(() => changes.push(`${name} disposed`));
    }
    assert.deepEqual([first.active, second.active], [false, true]);
    first.reveal();
    assert.deepEqual(changes, ['A true true', 'B false false']);
    first.title = 'A renamed';
    assert.deepEqual([editors.activeEditor!.title, editors.activeEditor!.tooltip], ['A renamed', 'A renamed']);
    changes.length = 0;
    first.dispose();
    first.dispose();
    assert.deepEqual(changes, ['B true true', 'A disposed']);
    assert.equal(first.active, false);
  });

  test('asWebviewUri: files of the program\'s dist folder under /dist/, others through the file route', () => {
    const panel = createWebviewPanel('qap.feedback', 'Feedback');
    const origin = page.window.location.origin;
    assert.equal(panel.webview.asWebviewUri(Uri.file('/opt/korvane/dist/webview.js')).toString(), `${origin}/dist/webview.js`);
    assert.equal(panel.webview.asWebviewUri(Uri.file('/opt/korvane/dist/a b/x.css')).toString(), `${origin}/dist/a%20b/x.css`);
    const outside = panel.webview.asWebviewUri(Uri.file('/home/user/.config/Korvane Companion/feedback/shot 1.png'));
    assert.equal(outside.toString(), `${origin}/file?path=${encodeURIComponent('/home/user/.config/Korvane Companion/feedback/shot 1.png')}`);
    assert.equal(panel.webview.asWebviewUri(Uri.file('/opt/korvane/distx/a.js')).path, '/file');
  });
});

describe('the frame script', () => {
  /** Runs the frame script in a page of its own whose parent hooks are recorded. */
  function frame(body: string) {
    const calls: unknown[][] = [];
    let state: string | undefined;
    const dom = new JSDOM(`<!DOCTYPE html><html><head></head><body>${body}</body></html>`, {
      runScripts: 'outside-only',
      url: 'https://qap.localhost/',
    });
    const window = dom.window as unknown as Record<string, unknown> & Window;
    // A top-level page is its own parent, so the hooks go on it.
    window.__qapWebview = (...args: unknown[]) => calls.push(['message', ...args]);
    window.__qapWebviewState = () => state;
    window.__qapWebviewSetState = (_id: number, text: string) => (state = text);
    window.__qapWebviewMenu = (...args: unknown[]) => calls.push(['menu', ...args]);
    window.__qapWebviewKey = (press: { key: string }) => {
      calls.push(['key', press.key]);
      return press.key === 'w';
    };
    dom.window.eval(frameScript(4));
    return { dom, window, calls };
  }

  test('the body is dark; the interface is acquired once; messages and state go to the workbench', () => {
    const { dom, window, calls } = frame('');
    const body = dom.window.document.body;
    assert.deepEqual(
      [body.className, body.getAttribute('data-vscode-theme-kind'), body.getAttribute('data-vscode-theme-name')],
      ['vscode-dark', 'vscode-dark', 'Dark Modern'],
    );
    const api = dom.window.eval('acquireVsCodeApi()') as {
      getState(): unknown;
      setState<T>(state: T): T;
      postMessage(message: unknown): Promise<boolean>;
    };
    assert.throws(() => dom.window.eval('acquireVsCodeApi()'), { message: 'An instance of the VS Code API has already been acquired' });
    assert.equal(api.getState(), undefined);
    const state = { column: 'Done' };
    assert.equal(api.setState(state), state);
    // The state comes back from the workbench's text, made in the frame's own realm.
    assert.equal(JSON.stringify(api.getState()), '{"column":"Done"}');
    void api.postMessage({ type: 'ready' });
    assert.deepEqual(calls, [['message', 4, '{"type":"ready"}']]);
    assert.equal(typeof window.acquireVsCodeApi, 'function');
  });

  test('a right click merges the records of the element and its ancestors, inner ones winning', () => {
    const { dom, calls } = frame(
      `<div id="module" data-vscode-context='{"webviewSection":"module","qapModule":"Sales"}'>
         <div data-vscode-context='not json'>
           <g id="entity" data-vscode-context='{"webviewSection":"entity","qapRef":"entity:Sales.Order"}'><span id="label">Order</span></g>
         </div>
       </div>
       <p id="plain">no record</p><input id="field">`,
    );
    const document = dom.window.document;
    const click = (id: string) => {
      const event = new dom.window.MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: 5, clientY: 6 });
      document.getElementById(id)!.dispatchEvent(event);
      return event.defaultPrevented;
    };
    assert.equal(click('label'), true);
    assert.deepEqual(calls, [['menu', 4, 5, 6, '{"webviewSection":"entity","qapModule":"Sales","qapRef":"entity:Sales.Order"}']]);
    assert.equal(click('plain'), true, 'the browser menu is prevented');
    assert.equal(click('field'), false, 'text fields keep the browser menu');
    assert.equal(calls.length, 1);
  });

  test('keys with Ctrl or Meta, and F1, are offered to the workbench; handled ones are prevented', () => {
    const { dom, calls } = frame('');
    const hit = (key: string, init: KeyboardEventInit = {}) => {
      const event = new dom.window.KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init });
      dom.window.document.body.dispatchEvent(event);
      return event.defaultPrevented;
    };
    assert.equal(hit('w', { ctrlKey: true }), true);
    assert.equal(hit('c', { ctrlKey: true }), false);
    assert.equal(hit('F1'), false);
    assert.equal(hit('F5'), false);
    assert.equal(hit('a'), false);
    assert.deepEqual(calls, [
      ['key', 'w'],
      ['key', 'c'],
      ['key', 'F1'],
    ]);
  });
});
