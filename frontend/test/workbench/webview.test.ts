import { strict as assert } from 'node:assert';
import { JSDOM } from 'jsdom';
import { afterEach, beforeEach, describe, test } from 'node:test';
import { Uri } from '../../src/workbench/base/uri';
import { attributeText, framePage, pageNonce } from '../../src/workbench/base/webviewHtml';
import { ContextMenu } from '../../src/workbench/browser/contextMenu';
import type { EditorArea } from '../../src/workbench/browser/editors';
import { FRAME_CONFIG_ATTRIBUTE, type FrameConfig } from '../../src/workbench/browser/webviewFrameScript';
import { registerCommand } from '../../src/workbench/services/commands';
import { createWebviewPanel, installWebviewHooks, type WebviewPanel } from '../../src/workbench/services/webviewPanels';
import { fakeHost, removeFakeHost } from '../fakeHost';
import { installWorkbench, settle, texts, type TestPage } from '../dom';

declare const WEBVIEW_FRAME_SCRIPT: string;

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
let stopHooks: () => void;

/** The settings a panel's current document was given with its text. */
function settingsOf(panel: WebviewPanel): FrameConfig {
  const doc = new JSDOM(panel.webview.frame.getAttribute('srcdoc') ?? '').window.document;
  return JSON.parse(doc.querySelector(`script[${FRAME_CONFIG_ATTRIBUTE}]`)!.getAttribute(FRAME_CONFIG_ATTRIBUTE)!);
}

/** What the workbench posts into a panel's frame, recorded. */
function recordPosts(panel: WebviewPanel): unknown[] {
  const posted: unknown[] = [];
  const frameWindow = panel.webview.frame.contentWindow as unknown as { postMessage(message: unknown, origin: string): void };
  frameWindow.postMessage = (message, origin) => posted.push([message, origin]);
  return posted;
}

/** A message arriving at the workbench's window as the browser delivers one. */
function arrive(data: unknown, source: Window | null, origin = 'null'): void {
  page.window.dispatchEvent(new page.window.MessageEvent('message', { data, origin, source }));
}

/** A post from the panel's frame, as its frame script makes it (generation 1 unless given). */
function fromFrame(panel: WebviewPanel, post: Record<string, unknown>): void {
  arrive({ generation: 1, ...post }, panel.webview.frame.contentWindow);
}

beforeEach(() => {
  const workbench = installWorkbench();
  page = workbench;
  editors = workbench.parts.editors;
  fakeHost({ exeDir: '/opt/korvane' });
  stopHooks = installWebviewHooks();
});
afterEach(() => {
  stopHooks();
  ContextMenu.hide();
  removeFakeHost();
});

describe('the page in the frame', () => {
  test('theme and icons right after <head>; the frame script with the page nonce and its settings right after <body>', () => {
    const written = framePage(PAGE, 'qap://qap.localhost', 'run()', 'data-x', '{"a":"<b>&\\"c\\""}');
    assert.equal(pageNonce(PAGE), 'abc123');
    assert.equal(
      written,
      PAGE.replace(
        '<head>',
        '<head>\n  <link rel="stylesheet" href="qap://qap.localhost/theme.css">\n  <link rel="stylesheet" href="qap://qap.localhost/codicon.css">',
      ).replace('<body>', `<body>\n  <script nonce="abc123" data-x="${attributeText('{"a":"<b>&\\"c\\""}')}">run()</script>`),
    );
    const parsed = new JSDOM(written).window.document.querySelector('script[data-x]')!;
    assert.equal(parsed.getAttribute('data-x'), '{"a":"<b>&\\"c\\""}', 'the settings read back unchanged');
    assert.equal(parsed.textContent, 'run()');
    assert.equal(pageNonce('<script data-nonce="x" nonce=\'y\'>'), '', 'only a double-quoted nonce attribute counts');
    assert.equal(framePage('<html><body class="x">', 'o', 's', 'a', '{}'), '<html><body class="x">', 'a tag with attributes is not matched');
  });

  test('the frame script is one text for every frame, and nothing in it can end its element', () => {
    assert.ok(WEBVIEW_FRAME_SCRIPT.length > 100);
    assert.doesNotMatch(WEBVIEW_FRAME_SCRIPT, /<\/script|<!--/i);
    const first = createWebviewPanel('qap.flow', 'A');
    const second = createWebviewPanel('qap.page', 'B');
    first.webview.html = PAGE;
    second.webview.html = PAGE.replace('status', 'other');
    const scriptOf = (panel: WebviewPanel) =>
      new JSDOM(panel.webview.frame.getAttribute('srcdoc')!).window.document.querySelector(`script[${FRAME_CONFIG_ATTRIBUTE}]`)!.textContent;
    assert.equal(scriptOf(first), WEBVIEW_FRAME_SCRIPT);
    assert.equal(scriptOf(second), WEBVIEW_FRAME_SCRIPT);
  });

  test('a panel writes its html into a sandboxed iframe.webview in its tab, with the tab icon of its type', () => {
    const panel = createWebviewPanel('qap.domainModel', 'OrderDesk', -1, { enableScripts: true, retainContextWhenHidden: true });
    panel.webview.html = PAGE;
    const frame = editors.activeEditor!.pane.querySelector('iframe.webview')!;
    assert.equal(frame, panel.webview.frame);
    assert.equal(frame.getAttribute('title'), 'View');
    assert.equal(frame.getAttribute('sandbox'), 'allow-scripts', 'scripts only: no same origin, no top navigation, no forms');
    const origin = page.window.location.origin;
    const settings = settingsOf(panel);
    assert.deepEqual({ ...settings, keys: undefined }, { origin, generation: 1, state: null, keys: undefined });
    assert.ok(settings.keys.includes('ctrl+w') && settings.keys.includes('f1') && !settings.keys.includes('ctrl+c'));
    assert.equal(frame.getAttribute('srcdoc'), framePage(PAGE, origin, WEBVIEW_FRAME_SCRIPT, FRAME_CONFIG_ATTRIBUTE, JSON.stringify(settings)));
    assert.equal(panel.webview.html, PAGE);
    assert.equal(panel.webview.cspSource, origin);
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
  test('messages posted before the document has loaded wait, in order, as JSON copies; later ones go at once', async () => {
    const panel = createWebviewPanel('qap.flow', 'ACT_Order');
    panel.webview.html = PAGE;
    const posted = recordPosts(panel);
    const model = { type: 'model', project: Uri.file('/p/App.mpr'), when: undefined, list: [1, 2] };
    const plain = { type: 'usage', flows: [{ name: 'ACT_A' }] };
    assert.equal(await panel.webview.postMessage({ type: 'loading' }), true);
    await panel.webview.postMessage(model);
    await panel.webview.postMessage(plain);
    model.list.push(3);
    plain.flows.push({ name: 'ACT_B' });
    assert.deepEqual(posted, []);

    fromFrame(panel, { qapWebview: 'loaded' });
    assert.deepEqual(posted, [
      [{ qapWebview: 'message', data: { type: 'loading' } }, '*'],
      [{ qapWebview: 'message', data: { type: 'model', project: { scheme: 'file', path: '/p/App.mpr', fsPath: '/p/App.mpr' }, list: [1, 2] } }, '*'],
      [{ qapWebview: 'message', data: { type: 'usage', flows: [{ name: 'ACT_A' }] } }, '*'],
    ]);
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    assert.throws(() => panel.webview.postMessage(cyclic), TypeError);
  });

  test('a large message crosses as its JSON text, written in slices; the ones after it wait for it', async () => {
    const panel = createWebviewPanel('qap.domainModel', 'App');
    panel.webview.html = PAGE;
    const posted = recordPosts(panel);
    fromFrame(panel, { qapWebview: 'loaded' });
    const model = { type: 'model', model: { entities: Array.from({ length: 20000 }, (_, i) => ({ name: `Entity${i}`, module: 'Sales' })) } };
    const sent = [panel.webview.postMessage(model), panel.webview.postMessage({ type: 'usage' })];
    assert.deepEqual(posted, [], 'nothing passes the message being written');
    assert.deepEqual(await Promise.all(sent), [true, true]);
    assert.deepEqual(posted, [
      [{ qapWebview: 'message', text: JSON.stringify(model) }, '*'],
      [{ qapWebview: 'message', data: { type: 'usage' } }, '*'],
    ]);
    await panel.webview.postMessage({ type: 'goTo' });
    assert.deepEqual(posted[2], [{ qapWebview: 'message', data: { type: 'goTo' } }, '*'], 'then small ones go at once again');
  });

  test('a new html starts a new document, and messages wait for it: the old one loading does not count', () => {
    const panel = createWebviewPanel('qap.page', 'Home');
    panel.webview.html = PAGE;
    const posted = recordPosts(panel);
    fromFrame(panel, { qapWebview: 'loaded' });
    panel.webview.html = PAGE.replace('status', 'other');
    assert.equal(settingsOf(panel).generation, 2);
    void panel.webview.postMessage({ type: 'page' });
    fromFrame(panel, { qapWebview: 'loaded', generation: 1 });
    assert.deepEqual(posted, []);
    fromFrame(panel, { qapWebview: 'loaded', generation: 2 });
    fromFrame(panel, { qapWebview: 'loaded', generation: 2 });
    assert.deepEqual(posted, [[{ qapWebview: 'message', data: { type: 'page' } }, '*']], 'a second "loaded" sends nothing twice');
  });
});

describe('who may speak for a panel', () => {
  test('only the window of an open panel\'s frame, with an opaque origin, and only for that panel', () => {
    const first = createWebviewPanel('qap.board', 'Board');
    const second = createWebviewPanel('qap.feedback', 'Feedback');
    const heard: string[] = [];
    first.webview.onDidReceiveMessage((message) => heard.push(`first ${JSON.stringify(message)}`));
    second.webview.onDidReceiveMessage((message) => heard.push(`second ${JSON.stringify(message)}`));
    const stranger = page.document.createElement('iframe');
    page.document.body.append(stranger);
    const post = (text: string) => ({ generation: 1, qapWebview: 'message', text, panelId: first.webview.panelId });

    arrive(post('"a"'), first.webview.frame.contentWindow);
    arrive(post('"b"'), second.webview.frame.contentWindow); // names the first panel: still the second's
    arrive(post('"from the workbench"'), page.window);
    arrive(post('"from a frame of no panel"'), stranger.contentWindow);
    arrive(post('"no sender"'), null);
    arrive(post('"same origin"'), first.webview.frame.contentWindow, page.window.location.origin);
    arrive('{"qapWebview":"message","text":"1"}', first.webview.frame.contentWindow);
    arrive({ qapWebview: 'message', text: 'not json' }, first.webview.frame.contentWindow);
    assert.deepEqual(heard, ['first "a"', 'second "b"']);

    const closedFrame = first.webview.frame.contentWindow;
    first.dispose();
    arrive(post('"late"'), closedFrame);
    arrive({ generation: 1, qapWebview: 'menu', x: 1, y: 1, context: '{"qapName":"x"}' }, closedFrame);
    assert.deepEqual(heard, ['first "a"', 'second "b"']);
    assert.equal(page.document.querySelector('.context-menu'), null);
  });
});

describe('state', () => {
  test('the frame\'s setState is kept, cleared by undefined, and handed to the next document', () => {
    const panel = createWebviewPanel('qap.board', 'Board');
    panel.webview.html = PAGE;
    fromFrame(panel, { qapWebview: 'state', text: '{"column":"Done"}' });
    assert.equal(panel.webview.state, '{"column":"Done"}');
    panel.webview.html = PAGE;
    assert.equal(settingsOf(panel).state, '{"column":"Done"}', 'the state survives a new html');
    fromFrame(panel, { qapWebview: 'state', generation: 2, text: undefined });
    assert.equal(panel.webview.state, undefined);
    panel.webview.html = PAGE;
    assert.equal(settingsOf(panel).state, null);
  });

  test('a state that a replaced document set after the new html keeps the new document\'s copy in step', () => {
    const panel = createWebviewPanel('qap.board', 'Board');
    panel.webview.html = PAGE;
    const posted = recordPosts(panel);
    fromFrame(panel, { qapWebview: 'loaded' });
    panel.webview.html = PAGE;
    fromFrame(panel, { qapWebview: 'state', generation: 1, text: '{"late":true}' });
    fromFrame(panel, { qapWebview: 'state', generation: 2, text: '{"own":true}' });
    assert.equal(panel.webview.state, '{"own":true}');
    assert.deepEqual(posted, []);
    fromFrame(panel, { qapWebview: 'loaded', generation: 2 });
    assert.deepEqual(posted, [[{ qapWebview: 'state', text: '{"late":true}' }, '*']], 'the new document\'s own setState needs no echo');
  });
});

describe('menus, keys and presses from the view', () => {
  test('a context menu: webview/context entries for the record, at the frame position, run with the record', async () => {
    const ran: unknown[] = [];
    const copy = registerCommand('qap.menu.copyName', (context: unknown) => ran.push(context));
    const panel = createWebviewPanel('qap.domainModel', 'OrderDesk');
    panel.webview.frame.getBoundingClientRect = () => ({ left: 100, top: 50 }) as DOMRect;
    const context = { webviewSection: 'entity', qapRef: 'entity:Sales.Order', qapName: 'Sales.Order', webviewId: 'spoofed' };
    fromFrame(panel, { qapWebview: 'menu', x: 10, y: 20, context: '[1]' });
    fromFrame(panel, { qapWebview: 'menu', x: 10, y: 20, context: 'not json' });
    assert.equal(page.document.querySelector('.context-menu'), null, 'a record that is not one shows nothing');
    fromFrame(panel, { qapWebview: 'menu', x: 10, y: 20, context: JSON.stringify(context) });
    const menu = page.document.querySelector<HTMLElement>('.context-menu')!;
    assert.equal(menu.style.left, '110px');
    assert.deepEqual(texts(menu.querySelectorAll('.label')), [
      'Show Details',
      'Show Only This and Its Links',
      'Open Security of This Module',
      'Add Annotation…',
      'Copy Name',
      'Copy Reference',
      'Export Diagram…',
      'Copy Diagram as Image',
    ]);
    const entry = [...menu.querySelectorAll<HTMLElement>('.menu-item')].find((item) => item.textContent!.includes('Copy Name'))!;
    entry.click();
    await settle();
    assert.deepEqual(ran, [context]);
    copy.dispose();
  });

  test('keys go to the key dispatcher (Ctrl+W closes the tab); a press blurs what is focused in the workbench', () => {
    const panel = createWebviewPanel('qap.flow', 'Flow');
    let disposed = 0;
    panel.onDidDispose(() => disposed++);
    const field = page.document.createElement('input');
    page.document.body.append(field);
    field.focus();
    fromFrame(panel, { qapWebview: 'pointer' });
    assert.equal(page.document.activeElement, page.document.body);
    const press = (key: string) => fromFrame(panel, { qapWebview: 'key', press: { key, ctrlKey: true, shiftKey: false, altKey: false, metaKey: false } });
    press('c');
    assert.equal(disposed, 0);
    press('w');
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
  interface Frame {
    window: Window & typeof globalThis;
    workbench: Window & typeof globalThis;
    /** what the frame posted to the workbench, with the target origin */
    posts: Array<[Record<string, unknown>, string]>;
    /** the message events the view's own listener got */
    viewHeard: unknown[];
  }

  /** A workbench page with one frame whose document runs the frame script first in its body. */
  function frame(body = '', settings: Partial<FrameConfig> = {}): Frame {
    const outer = new JSDOM('<!DOCTYPE html><html><body><iframe></iframe></body></html>', {
      runScripts: 'dangerously',
      url: 'https://qap.localhost/index.html',
    });
    const workbench = outer.window as unknown as Window & typeof globalThis;
    const posts: Frame['posts'] = [];
    // Cloned as the browser clones a message, into this realm's objects.
    (workbench as unknown as { postMessage: unknown }).postMessage = (message: Record<string, unknown>, origin: string) =>
      posts.push([structuredClone(message), origin]);
    const frameWindow = workbench.document.querySelector('iframe')!.contentWindow as Window & typeof globalThis;
    const doc = frameWindow.document;
    doc.body.innerHTML = body;
    const config: FrameConfig = { origin: 'qap://qap.localhost', generation: 3, state: null, keys: ['ctrl+w', 'f1'], ...settings };
    const script = doc.createElement('script');
    script.setAttribute(FRAME_CONFIG_ATTRIBUTE, JSON.stringify(config));
    script.textContent = WEBVIEW_FRAME_SCRIPT;
    doc.body.prepend(script);
    const viewHeard: unknown[] = [];
    frameWindow.addEventListener('message', (event) => viewHeard.push(event.data));
    return { window: frameWindow, workbench, posts, viewHeard };
  }

  type Api = { getState(): unknown; setState<T>(state: T): T; postMessage(message: unknown): Promise<boolean> };
  const acquire = (f: Frame) => (f.window as unknown as { acquireVsCodeApi(): Api }).acquireVsCodeApi();

  test('the body is dark; the interface is acquired once; its element is gone; messages go to the workbench\'s origin alone', () => {
    const f = frame();
    const body = f.window.document.body;
    assert.deepEqual(
      [body.className, body.getAttribute('data-vscode-theme-kind'), body.getAttribute('data-vscode-theme-name')],
      ['vscode-dark', 'vscode-dark', 'Dark Modern'],
    );
    assert.equal(f.window.document.querySelector('script'), null, 'the settings do not stay in the view\'s document');
    const api = acquire(f);
    assert.throws(() => acquire(f), { message: 'An instance of the VS Code API has already been acquired' });
    void api.postMessage({ type: 'ready' });
    void api.postMessage(undefined);
    f.window.dispatchEvent(new f.window.Event('load'));
    assert.deepEqual(f.posts, [
      [{ qapWebview: 'message', text: '{"type":"ready"}', generation: 3 }, 'qap://qap.localhost'],
      [{ qapWebview: 'message', text: undefined, generation: 3 }, 'qap://qap.localhost'],
      [{ qapWebview: 'loaded', generation: 3 }, 'qap://qap.localhost'],
    ]);
  });

  test('getState answers at once from the document\'s state and the frame\'s own setState; undefined clears it', () => {
    const f = frame('', { state: '{"column":"Done"}' });
    const api = acquire(f);
    assert.equal(JSON.stringify(api.getState()), '{"column":"Done"}');
    const state = { zoom: 2 };
    assert.equal(api.setState(state), state);
    assert.equal(JSON.stringify(api.getState()), '{"zoom":2}');
    assert.equal(api.setState(undefined), undefined);
    assert.equal(api.getState(), undefined, 'a cleared state reads as nothing and does not throw');
    assert.deepEqual(
      f.posts.map(([post]) => post),
      [
        { qapWebview: 'state', text: '{"zoom":2}', generation: 3 },
        { qapWebview: 'state', text: undefined, generation: 3 },
      ],
    );
    const fromWorkbench = new f.window.MessageEvent('message', { data: { qapWebview: 'state', text: '{"late":1}' }, source: f.workbench });
    f.window.dispatchEvent(fromWorkbench);
    assert.equal(JSON.stringify(api.getState()), '{"late":1}', 'the workbench keeps the copy in step');
    assert.deepEqual(f.viewHeard, [], 'the view never sees that');
  });

  test('a message that comes as JSON text is read, and the ones after it keep their order', async () => {
    const f = frame();
    const send = (data: unknown) => f.window.dispatchEvent(new f.window.MessageEvent('message', { data, source: f.workbench }));
    const heardTwo = new Promise((resolve) => f.window.addEventListener('message', () => f.viewHeard.length === 2 && resolve(true)));
    const model = { type: 'model', list: Array.from({ length: 5000 }, (_, i) => ({ id: i })) };
    send({ qapWebview: 'message', text: JSON.stringify(model) });
    send({ qapWebview: 'message', data: { type: 'usage' } });
    assert.deepEqual(f.viewHeard, [], 'the text is still being read');
    await heardTwo;
    // Read in the frame's own realm: compared by their text.
    assert.equal(JSON.stringify(f.viewHeard), JSON.stringify([model, { type: 'usage' }]));
    send({ qapWebview: 'message', data: { type: 'goTo' } });
    assert.deepEqual(f.viewHeard.at(-1), { type: 'goTo' });
  });

  test('the view hears the workbench\'s messages only: nothing from another window, nothing raw', () => {
    const f = frame('<iframe></iframe>');
    const other = f.window.document.querySelector('iframe')!.contentWindow!;
    const send = (data: unknown, source: Window) => f.window.dispatchEvent(new f.window.MessageEvent('message', { data, source }));
    send({ qapWebview: 'message', data: { type: 'model', n: 1 } }, f.workbench);
    send({ qapWebview: 'message', data: { type: 'forged' } }, other);
    send({ qapWebview: 'message', data: { type: 'forged' } }, f.window);
    send({ qapWebview: 'state', text: '{"forged":1}' }, other);
    send({ type: 'raw' }, f.workbench);
    send({ qapWebview: 'message', data: { type: 'model', n: 2 } }, f.workbench);
    assert.deepEqual(f.viewHeard, [
      { type: 'model', n: 1 },
      { type: 'model', n: 2 },
    ]);
    assert.equal(acquire(f).getState(), undefined);
  });

  test('a right click merges the records of the element and its ancestors, inner ones winning', () => {
    const f = frame(
      `<div id="module" data-vscode-context='{"webviewSection":"module","qapModule":"Sales"}'>
         <div data-vscode-context='not json'>
           <g id="entity" data-vscode-context='{"webviewSection":"entity","qapRef":"entity:Sales.Order"}'><span id="label">Order</span></g>
         </div>
       </div>
       <p id="plain">no record</p><input id="field">`,
    );
    const click = (id: string) => {
      const event = new f.window.MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: 5, clientY: 6 });
      f.window.document.getElementById(id)!.dispatchEvent(event);
      return event.defaultPrevented;
    };
    assert.equal(click('label'), true);
    assert.deepEqual(f.posts, [
      [{ qapWebview: 'menu', x: 5, y: 6, context: '{"webviewSection":"entity","qapModule":"Sales","qapRef":"entity:Sales.Order"}', generation: 3 }, 'qap://qap.localhost'],
    ]);
    assert.equal(click('plain'), true, 'the browser menu is prevented');
    assert.equal(click('field'), false, 'text fields keep the browser menu');
    assert.equal(f.posts.length, 1);
  });

  test('keys with Ctrl or Meta, and F1, go to the workbench; bound ones are prevented in the frame; a press is reported', () => {
    const f = frame();
    const hit = (key: string, init: KeyboardEventInit = {}) => {
      const event = new f.window.KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init });
      f.window.document.body.dispatchEvent(event);
      return event.defaultPrevented;
    };
    assert.equal(hit('w', { ctrlKey: true }), true);
    assert.equal(hit('W', { metaKey: true }), true, 'the Command key counts as Ctrl');
    assert.equal(hit('c', { ctrlKey: true }), false);
    assert.equal(hit('F1'), true);
    assert.equal(hit('F5'), false);
    assert.equal(hit('a'), false);
    assert.deepEqual(
      f.posts.map(([post]) => (post.press as { key: string }).key),
      ['w', 'W', 'c', 'F1'],
    );
    f.window.document.body.dispatchEvent(new f.window.Event('pointerdown', { bubbles: true }));
    assert.deepEqual(f.posts.at(-1), [{ qapWebview: 'pointer', generation: 3 }, 'qap://qap.localhost']);
  });

  test('a web link opens through the workbench and never navigates the frame; other links and handled clicks stay', () => {
    const f = frame(
      `<a id="web" href="https://example.com/install">How to install</a><a id="script" href="javascript:alert(1)">x</a>
       <a id="handled" href="https://example.com/own">own</a>`,
    );
    f.window.document.getElementById('handled')!.addEventListener('click', (event) => event.preventDefault());
    const click = (id: string) => {
      const event = new f.window.MouseEvent('click', { bubbles: true, cancelable: true });
      f.window.document.getElementById(id)!.dispatchEvent(event);
      return event.defaultPrevented;
    };
    assert.equal(click('web'), true);
    assert.equal(click('script'), true, 'the frame does not follow it either');
    assert.equal(click('handled'), true);
    assert.deepEqual(
      f.posts.filter(([post]) => post.qapWebview === 'link'),
      [[{ qapWebview: 'link', href: 'https://example.com/install', generation: 3 }, 'qap://qap.localhost']],
    );
  });
});
