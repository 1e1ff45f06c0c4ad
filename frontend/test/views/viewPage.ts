// A view's page on jsdom: the markup the test gives, and the frame's view API, whose posts the
// test reads. The view library acquires the API once per test file, so one fake serves them all.
import { installDom, type TestPage } from '../dom';

const posted: unknown[] = [];
let acquired = 0;
let saved: unknown;

Object.defineProperty(globalThis, 'acquireVsCodeApi', {
  configurable: true,
  value: () => {
    acquired++;
    return {
      postMessage: (message: unknown) => posted.push(message),
      // Through JSON, as the frame keeps it.
      getState: () => (saved === undefined ? undefined : JSON.parse(JSON.stringify(saved))),
      setState: (state: unknown) => {
        saved = state;
      },
    };
  },
});

export interface ViewPage extends TestPage {
  /** Messages the view posted to its panel since the page was made. */
  readonly posted: unknown[];
  /** How often the view API was acquired in this test file. */
  readonly acquired: () => number;
  /** The view's saved state (getState, setState); a new page starts with `state`. */
  readonly savedState: () => unknown;
}

/** A fresh page whose body holds the markup (the test's own fixture). */
export function installView(body: string, state?: unknown): ViewPage {
  const page = installDom();
  page.document.body.innerHTML = body;
  posted.length = 0;
  saved = state;
  return { ...page, posted, acquired: () => acquired, savedState: () => saved };
}

/** Delivers a message from the panel, as the frame does. */
export function deliver(page: TestPage, data: unknown, source: Window | null = null): void {
  page.window.dispatchEvent(new page.window.MessageEvent('message', { data, source }));
}

/** The body of a page that a panel writes, without its script: the view's real markup. */
export function pageBody(build: (parameters: { csp: string; nonce: string; script: string; style: string }) => string): string {
  const html = build({ csp: 'qap:', nonce: '0'.repeat(32), script: 'view.js', style: 'webview.css' });
  const body = html.slice(html.indexOf('<body>') + '<body>'.length, html.lastIndexOf('</body>'));
  return body.replace(/<script[^>]*><\/script>/g, '');
}
