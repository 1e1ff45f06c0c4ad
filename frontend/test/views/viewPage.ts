// A view's page on jsdom: the markup the test gives, and the frame's view API, whose posts the
// test reads. The view library acquires the API once per test file, so one fake serves them all.
import { installDom, type TestPage } from '../dom';

const posted: unknown[] = [];
let acquired = 0;

Object.defineProperty(globalThis, 'acquireVsCodeApi', {
  configurable: true,
  value: () => {
    acquired++;
    return { postMessage: (message: unknown) => posted.push(message), getState: () => undefined, setState: () => undefined };
  },
});

export interface ViewPage extends TestPage {
  /** Messages the view posted to its panel since the page was made. */
  readonly posted: unknown[];
  /** How often the view API was acquired in this test file. */
  readonly acquired: () => number;
}

/** A fresh page whose body holds the markup (the test's own fixture). */
export function installView(body: string): ViewPage {
  const page = installDom();
  page.document.body.innerHTML = body;
  posted.length = 0;
  return { ...page, posted, acquired: () => acquired };
}

/** Delivers a message from the panel, as the frame does. */
export function deliver(page: TestPage, data: unknown, source: Window | null = null): void {
  page.window.dispatchEvent(new page.window.MessageEvent('message', { data, source }));
}
