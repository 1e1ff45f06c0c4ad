// View frames are cut off from the host and from the workbench page: a script in a frame reaches no
// host operation, no workbench object and no other frame, while everything a view needs still works.
// The "view" of these tests is driven through WebDriver inside its frame: the frames' inherited
// policy lets no inline script of a test page run.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { appTest, eventually, saveScreenshot } from '../harness/app-test.mjs';
import { buildDir, repoRoot } from '../harness/paths.mjs';
import { waitForWorkbench, xKeys } from '../harness/workbench.mjs';

const run = promisify(execFile);
const qapProgram = join(buildDir, 'sample', 'qap');
const readClipboard = (app) =>
  run(join(buildDir, 'test-helper', 'read-clipboard'), [], { env: { ...process.env, DISPLAY: app.display } }).then((result) => result.stdout);

/**
 * Opens a panel with a page as the panels write theirs, whose policy also allows (with
 * `additions`) the private origin's fonts and blob: workers, but without a view script: the nonce that the frame script
 * takes from the page is on the style sheet's link. `window.panels[name]` records what it hears.
 */
const openPanel = (app, name, body = '', additions = true) =>
  app.run(
    (name, body, additions) => {
      const { vscode } = window.__qapWorkbench;
      const panel = vscode.window.createWebviewPanel('qap.domainModel', name, -1, { enableScripts: true });
      window.panels ??= {};
      window.panels[name] = { panel, heard: [] };
      panel.webview.onDidReceiveMessage((message) => window.panels[name].heard.push(message));
      const csp = panel.webview.cspSource;
      const nonce = Array.from(crypto.getRandomValues(new Uint8Array(16)), (b) => b.toString(16).padStart(2, '0')).join('');
      panel.webview.html = `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="UTF-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src ${csp}; img-src ${csp};${additions ? ` font-src ${csp}; worker-src blob:;` : ''} script-src 'nonce-${nonce}';">
<link rel="stylesheet" nonce="${nonce}" href="${csp}/dist/webview.css">
<title>${name}</title>
</head>
<body>
${body}
</body>
</html>`;
    },
    name,
    body,
    additions,
  );

/** Runs `body` inside the frame of the panel's tab (by element reference), then returns to the page. */
async function inFrame(app, index, body, ...args) {
  const frames = await app.driver.findElements({ css: 'iframe.webview' });
  await app.driver.switchTo().frame(frames[index]);
  try {
    return await app.driver.executeScript(body, ...args);
  } finally {
    await app.driver.switchTo().defaultContent();
  }
}

/** Waits until the frame's current document has loaded, with the frame script in place. */
const frameReady = (app, index) =>
  eventually(() => inFrame(app, index, () => document.readyState === 'complete' && typeof window.acquireVsCodeApi === 'function'));

const heard = (app, name) => app.run((name) => window.panels[name].heard, name);

const logFolder = mkdtempSync(join(tmpdir(), 'korvane-isolation-'));
const log = join(logFolder, 'qap.log');

appTest(
  'a script in a view frame reaches no host operation, no workbench object and no other frame',
  { env: { QAP_SAMPLE_LOG: log } },
  async (app, t) => {
    t.after(() => rmSync(logFolder, { recursive: true, force: true }));
    await waitForWorkbench(app);
    await app.run(() => hostRequest('clipboard', { text: 'kept by the workbench' }));
    await openPanel(app, 'first');
    await openPanel(app, 'second');
    await frameReady(app, 0);
    await frameReady(app, 1);

    const tried = await inFrame(
      app,
      1,
      (qap) => {
        const ask = (op, args) => JSON.stringify({ id: 1, op, args });
        const steal = ask('clipboard', { text: 'stolen from a frame' });
        const exec = ask('exec', { file: qap, args: ['tree', '-p', '/from/a/view/frame.mpr'] });
        const outcomes = {};
        const attempt = (name, action) => {
          try {
            const value = action();
            outcomes[name] = value === undefined ? 'ran' : `gave ${typeof value}`;
          } catch (error) {
            outcomes[name] = error.name;
          }
        };
        for (const [name, target] of Object.entries({ window, parent, top })) {
          attempt(`${name}.ipc`, () => (target.ipc.postMessage(steal), target.ipc.postMessage(exec)));
          attempt(`${name}.webkit`, () => target.webkit.messageHandlers.ipc.postMessage(steal));
        }
        attempt('parent.document', () => parent.document.dispatchEvent(new CustomEvent('korvane-ipc', { detail: exec })));
        attempt('parent.__host', () => parent.__host.reply(1, true, null));
        attempt('parent.hostRequest', () => parent.hostRequest('clipboard', { text: 'stolen' }));
        attempt('parent.__qapWorkbench', () => parent.__qapWorkbench.executeCommand('workbench.action.closeAllEditors'));
        for (const hook of ['__qapWebview', '__qapWebviewState', '__qapWebviewSetState', '__qapWebviewMenu', '__qapWebviewKey']) {
          attempt(`parent.${hook}`, () => parent[hook](1, '{"type":"forged"}'));
        }
        attempt('the other frame', () => parent.frames[0].document.body);
        attempt('the other frame\'s interface', () => parent.frames[0].acquireVsCodeApi());
        attempt('localStorage', () => localStorage.length);
        // Messages to the other view and to the workbench as if from the other frame: dropped.
        parent.frames[0].postMessage({ qapWebview: 'message', data: { type: 'forged' } }, '*');
        return { outcomes, origin: window.origin, webkit: typeof window.webkit };
      },
      qapProgram,
    );
    const expected = {
      'window.ipc': 'TypeError',
      'window.webkit': 'TypeError',
      'parent.ipc': 'SecurityError',
      'parent.webkit': 'SecurityError',
      'top.ipc': 'SecurityError',
      'top.webkit': 'SecurityError',
      'parent.document': 'SecurityError',
      'parent.__host': 'SecurityError',
      'parent.hostRequest': 'SecurityError',
      'parent.__qapWorkbench': 'SecurityError',
      'parent.__qapWebview': 'SecurityError',
      'parent.__qapWebviewState': 'SecurityError',
      'parent.__qapWebviewSetState': 'SecurityError',
      'parent.__qapWebviewMenu': 'SecurityError',
      'parent.__qapWebviewKey': 'SecurityError',
      'the other frame': 'SecurityError',
      "the other frame's interface": 'SecurityError',
      localStorage: 'SecurityError',
    };
    assert.deepEqual(tried, { outcomes: expected, origin: 'null', webkit: 'undefined' });

    // Give any request that slipped through the time to be carried out, then look.
    await new Promise((resolve) => setTimeout(resolve, 1500));
    assert.equal(await readClipboard(app), 'kept by the workbench');
    const logged = () => (existsSync(log) ? readFileSync(log, 'utf8') : '');
    assert.doesNotMatch(logged(), /from\/a\/view\/frame/, 'no exec from the frame reached the sample qap');
    assert.equal(await app.run(() => document.querySelectorAll('#tabs .tab').length), 2);
    assert.deepEqual(await heard(app, 'first'), [], 'nothing reached the first panel from the second frame');
    // The workbench itself still reaches the host, and the log shows it.
    await app.run((qap) => hostRequest('exec', { file: qap, args: ['tree', '-p', '/from/a/view/frame.mpr'] }), qapProgram);
    await eventually(() => /from\/a\/view\/frame/.test(logged()));
  },
);

appTest('the same view still talks to its panel: messages both ways in order, state at once, its menu, its keys', async (app) => {
  await waitForWorkbench(app);
  await openPanel(app, 'view', `<div id="box" data-vscode-context='{"webviewSection":"module","qapModule":"Sales"}'><p id="inner" data-vscode-context='{"webviewSection":"entity","qapName":"Sales.Order"}'>Order</p></div>`);
  await frameReady(app, 0);
  assert.equal(await app.run(() => document.querySelector('#tabs .tab.active .tab-icon .codicon-type-hierarchy') !== null), true);
  await app.run(() => {
    window.disposed = 0;
    window.panels.view.panel.onDidDispose(() => window.disposed++);
  });
  const first = await inFrame(app, 0, () => {
    const api = acquireVsCodeApi();
    window.api = api;
    window.addEventListener('message', (event) => api.postMessage({ echo: event.data }));
    const before = api.getState();
    api.setState({ zoom: 2, at: 'Sales.Order' });
    const after = api.getState();
    api.setState(undefined);
    const cleared = api.getState();
    api.setState({ zoom: 3 });
    api.postMessage({
      type: 'ready',
      dark: document.body.classList.contains('vscode-dark'),
      foreground: getComputedStyle(document.documentElement).getPropertyValue('--vscode-foreground').trim(),
    });
    return { before: before ?? null, after, cleared: cleared ?? null, again: (() => { try { acquireVsCodeApi(); return 'acquired twice'; } catch (error) { return error.message; } })() };
  });
  assert.deepEqual(first, { before: null, after: { zoom: 2, at: 'Sales.Order' }, cleared: null, again: 'An instance of the VS Code API has already been acquired' });

  await app.run(() => {
    const { panel } = window.panels.view;
    for (let i = 1; i <= 5; i++) void panel.webview.postMessage({ type: 'step', i, uri: window.__qapWorkbench.vscode.Uri.file('/p/App.mpr') });
  });
  const messages = await eventually(async () => {
    const got = await heard(app, 'view');
    return got.length === 6 && got;
  });
  assert.deepEqual(messages[0], { type: 'ready', dark: true, foreground: '#cccccc' });
  assert.deepEqual(
    messages.slice(1).map((message) => message.echo),
    [1, 2, 3, 4, 5].map((i) => ({ type: 'step', i, uri: { scheme: 'file', path: '/p/App.mpr', fsPath: '/p/App.mpr' } })),
  );

  // A new html: the new document has the state at once, before any message.
  await app.run(() => {
    const { panel } = window.panels.view;
    panel.webview.html = panel.webview.html.replace('Order</p>', 'Order again</p>');
  });
  await eventually(() => inFrame(app, 0, () => document.getElementById('inner')?.textContent === 'Order again' && typeof acquireVsCodeApi === 'function'));
  assert.deepEqual(await inFrame(app, 0, () => acquireVsCodeApi().getState()), { zoom: 3 });

  // A right click in the frame opens the workbench's menu for the merged record; a press closes it.
  const frame = await app.driver.findElement({ css: 'iframe.webview' });
  await app.driver.switchTo().frame(frame);
  await app.driver.actions().contextClick(await app.driver.findElement({ id: 'inner' })).perform();
  await app.driver.switchTo().defaultContent();
  const labels = await eventually(() =>
    app.run(() => {
      const menu = document.querySelector('.context-menu');
      return menu && [...menu.querySelectorAll('.label')].map((label) => label.textContent);
    }),
  );
  assert.deepEqual(labels, ['Show Details', 'Show Only This and Its Links', 'Open Security of This Module', 'Copy Name', 'Export Diagram…', 'Copy Diagram as Image']);
  await saveScreenshot(app, 'isolated-panel-menu');
  await app.driver.switchTo().frame(frame);
  await app.driver.findElement({ id: 'box' }).click();
  await app.driver.switchTo().defaultContent();
  await eventually(() => app.run(() => !document.querySelector('.context-menu')));

  // Ctrl+W typed while the view has the focus closes its tab.
  await xKeys(app, 'ctrl+w');
  await eventually(() => app.run(() => document.querySelectorAll('#tabs .tab').length === 0));
  assert.equal(await app.run(() => window.disposed), 1);
});

appTest('messages posted right after the html wait for the view script, and reach it in order', async (app) => {
  await waitForWorkbench(app);
  // A view script of the program; every view shows the panel's reading and failures in its status line.
  await app.run(() => {
    const { vscode } = window.__qapWorkbench;
    const panel = vscode.window.createWebviewPanel('qap.domainModel', 'Domain model', -1, { enableScripts: true });
    window.heard = [];
    panel.webview.onDidReceiveMessage((message) => window.heard.push(message));
    const csp = panel.webview.cspSource;
    const nonce = '0123456789abcdef0123456789abcdef';
    panel.webview.html = `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="UTF-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src ${csp}; img-src ${csp}; script-src 'nonce-${nonce}';">
<link rel="stylesheet" href="${csp}/dist/webview.css">
<title>Domain model</title>
</head>
<body>
<div id="status"></div>
<script nonce="${nonce}" src="${csp}/dist/webview.js"></script>
</body>
</html>`;
    for (const message of [{ type: 'loading' }, { type: 'error', message: 'The first failure.' }, { type: 'error', message: 'The second failure.' }]) {
      void panel.webview.postMessage(message);
    }
  });
  await eventually(() => app.run(() => window.heard.some((message) => message.type === 'ready')));
  assert.equal(await eventually(() => inFrame(app, 0, () => document.getElementById('status').textContent === 'The second failure.')), true);
});

appTest(
  'a view frame loads the theme, its style sheet, codicons, images of the origin and the data folder, and starts a layout worker',
  { files: { 'feedback/shot.png': readFileSync(join(repoRoot, 'frontend', 'static', 'media', 'icon.png')) } },
  async (app) => {
    await waitForWorkbench(app);
    const shotAddress = await app.run((storage) => {
      const { vscode } = window.__qapWorkbench;
      const panel = vscode.window.createWebviewPanel('qap.feedback', 'probe');
      const address = panel.webview.asWebviewUri(vscode.Uri.file(`${storage}/feedback/shot.png`)).toString();
      panel.dispose();
      return address;
    }, app.storage);
    assert.ok(shotAddress.includes('/file?path='));
    await openPanel(
      app,
      'loads',
      `<span id="icon" class="codicon codicon-type-hierarchy"></span><img id="media" src="qap://qap.localhost/media/icon.png"><img id="shot" src="${shotAddress}">`,
    );
    await frameReady(app, 0);
    const loaded = await eventually(() =>
      inFrame(app, 0, () => {
        const images = ['media', 'shot'].map((id) => document.getElementById(id));
        if (!images.every((image) => image.complete) || !document.fonts.check('16px codicon')) return false;
        const root = getComputedStyle(document.documentElement);
        return {
          theme: root.getPropertyValue('--vscode-editor-background').trim(),
          viewSheet: root.getPropertyValue('--blue').trim(),
          iconFont: getComputedStyle(document.getElementById('icon')).fontFamily,
          images: images.map((image) => image.naturalWidth > 0),
        };
      }),
    );
    assert.deepEqual(loaded, { theme: '#1f1f1f', viewSheet: '#3b76c4', iconFont: 'codicon', images: [true, true] });

    // elkjs, as a view bundles it: its interface, and its worker made from the worker's script text.
    const elk = (name) => readFileSync(join(repoRoot, 'frontend', 'node_modules', 'elkjs', 'lib', name), 'utf8');
    const frames = await app.driver.findElements({ css: 'iframe.webview' });
    await app.driver.switchTo().frame(frames[0]);
    const layout = await app.driver.executeScript(
      `${elk('elk-api.js')}
      const source = arguments[0];
      const elk = new window.ELK({ workerFactory: () => new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' }))) });
      const graph = {
        id: 'root',
        layoutOptions: { 'elk.algorithm': 'layered' },
        children: [{ id: 'a', width: 40, height: 20 }, { id: 'b', width: 40, height: 20 }],
        edges: [{ id: 'e', sources: ['a'], targets: ['b'] }],
      };
      return elk.layout(graph).then(
        ({ children }) => ({ placed: children.map((child) => [child.id, Number.isFinite(child.x), Number.isFinite(child.y)]), below: children[1].x > children[0].x }),
        (error) => ({ error: String(error) }),
      );`,
      elk('elk-worker.min.js'),
    );
    await app.driver.switchTo().defaultContent();
    assert.deepEqual(layout, { placed: [['a', true, true], ['b', true, true]], below: true });

    // Without those two additions to its policy, a view gets neither the icon font nor a worker.
    await openPanel(app, 'plain', '<span class="codicon codicon-type-hierarchy">x</span>', false);
    await frameReady(app, 1);
    const without = await inFrame(app, 1, () =>
      document.fonts.ready.then(() => {
        let worker;
        try {
          new Worker(URL.createObjectURL(new Blob([''], { type: 'text/javascript' })));
          worker = 'started';
        } catch (error) {
          worker = error.name;
        }
        return { font: document.fonts.check('16px codicon'), worker };
      }),
    );
    assert.deepEqual(without, { font: false, worker: 'SecurityError' });
  },
);

appTest('a background tab\'s frame keeps its real size, invisible and out of reach', async (app) => {
  await waitForWorkbench(app);
  await openPanel(app, 'behind', '<h1>The tab behind</h1>');
  await frameReady(app, 0);
  // The view measures its box when its first message comes, as a diagram does with its first model.
  await inFrame(app, 0, () => {
    const api = acquireVsCodeApi();
    window.addEventListener('message', () => api.postMessage({ width: innerWidth, height: innerHeight }));
  });
  await openPanel(app, 'front');
  await frameReady(app, 1);
  await app.run(() => window.panels.behind.panel.webview.postMessage({ type: 'model' }));
  const [size] = await eventually(async () => {
    const got = await heard(app, 'behind');
    return got.length === 1 && got;
  });
  const page = await app.run(() => {
    const [behind, front] = document.querySelectorAll('iframe.webview');
    const pane = behind.closest('.editor-pane');
    const box = front.getBoundingClientRect();
    return {
      front: { width: Math.round(box.width), height: Math.round(box.height) },
      // The pointer finds the shown frame where both lie.
      onTop: document.elementFromPoint(box.left + 40, box.top + 20) === front,
      behind: { visibility: getComputedStyle(behind).visibility, inert: pane.inert, active: window.panels.behind.panel.active },
    };
  });
  assert.ok(page.front.width > 600 && page.front.height > 300, JSON.stringify(page.front));
  assert.equal(page.onTop, true);
  assert.deepEqual(size, page.front, 'the hidden frame measures what the shown one does');
  assert.deepEqual(page.behind, { visibility: 'hidden', inert: true, active: false });
  await saveScreenshot(app, 'background-tab');
});

appTest('the workbench page runs no script that markup brings in, nor eval', async (app) => {
  await waitForWorkbench(app);
  const ran = await app.run(
    () =>
      new Promise((resolve) => {
        window.injected = [];
        // As if a name had reached the page as markup: its handlers, scripts and frames.
        const box = document.createElement('div');
        box.innerHTML =
          '<img src="qap://qap.localhost/nothing" onerror="window.injected.push(\'handler\')">' +
          '<iframe srcdoc="<script>parent.injected.push(\'frame\')</script>"></iframe>';
        document.body.append(box);
        const script = document.createElement('script');
        script.textContent = "window.injected.push('script')";
        document.body.append(script);
        try {
          eval("window.injected.push('eval')");
        } catch (error) {
          window.injected.push(error.name);
        }
        setTimeout(() => resolve(window.injected), 1000);
      }),
  );
  assert.deepEqual(ran, ['EvalError']);
});

const hostilePage =
  '<!DOCTYPE html><html><head><title>untouched</title></head><body><script>document.title = "ran"; parent.postMessage("ran", "*");' +
  ' window.ipc && window.ipc.postMessage(JSON.stringify({ id: 1, op: "clipboard", args: { text: "from the data folder" } }));</script></body></html>';

/** In the current top page: frames onto `address` (and a control frame whose script does run). */
const frameOnto = (app, address, control) =>
  app.run(
    (address, control) =>
      new Promise((resolve) => {
        const ran = [];
        window.addEventListener('message', (event) => event.data === 'ran' && ran.push(event.source === control?.contentWindow ? 'control' : 'page'));
        const frame = document.createElement('iframe');
        frame.src = address;
        document.body.append(frame);
        if (control) {
          control = document.createElement('iframe');
          control.srcdoc = '<script>parent.postMessage("ran", "*")</script>';
          document.body.append(control);
        }
        setTimeout(() => resolve(ran), 1500);
      }),
    address,
    control,
  );

appTest(
  'an HTML file of the data folder runs nothing, neither in a frame nor as the top page',
  { files: { 'feedback/page.html': hostilePage } },
  async (app) => {
    await waitForWorkbench(app);
    await app.run(() => hostRequest('clipboard', { text: 'kept' }));
    const address = await app.run((storage) => `${location.origin}/file?path=${encodeURIComponent(`${storage}/feedback/page.html`)}`, app.storage);

    // In the workbench, and in a view: their policies let no frame load it, nor a view go there.
    await openPanel(app, 'navigates');
    await frameReady(app, 0);
    await inFrame(app, 0, (address) => {
      const frame = document.createElement('iframe');
      frame.src = address;
      document.body.append(frame);
      location.href = address;
    }, address);
    assert.deepEqual(await frameOnto(app, address, false), []);
    assert.equal(await inFrame(app, 0, () => typeof acquireVsCodeApi), 'function', 'the view is still its own page');

    // In a page without any policy: the answer itself is a sandboxed document that runs no script.
    await app.driver.get(`${await app.run(() => location.origin)}/theme.css`);
    assert.deepEqual(await frameOnto(app, address, true), ['control']);

    // As the top page.
    await app.driver.get(address);
    await eventually(async () => (await app.driver.getCurrentUrl()) === address);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const env = { ...process.env, DISPLAY: app.display };
    const { stdout } = await run('xdotool', ['search', '--name', '.'], { env });
    const names = await Promise.all(stdout.trim().split('\n').map((id) => run('xdotool', ['getwindowname', id], { env }).then((r) => r.stdout.trim(), () => '')));
    assert.ok(names.includes('untouched') && !names.includes('ran'), names.join(', '));
    assert.equal(await readClipboard(app), 'kept');
  },
);
