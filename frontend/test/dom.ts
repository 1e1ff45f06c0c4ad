// A fresh jsdom page per test, put where the workbench's modules look for the browser's globals.
import { JSDOM } from 'jsdom';
import { buildLayout } from '../src/workbench/browser/layout';
import type { WorkbenchParts } from '../src/workbench/browser/layoutParts';

const GLOBALS = [
  'window',
  'document',
  'navigator',
  'Node',
  'Element',
  'HTMLElement',
  'HTMLInputElement',
  'SVGElement',
  'MessageEvent',
  'Text',
  'DocumentFragment',
  'Event',
  'KeyboardEvent',
  'MouseEvent',
  'FocusEvent',
  'localStorage',
  'getComputedStyle',
] as const;

export interface TestPage {
  dom: JSDOM;
  window: Window & typeof globalThis;
  document: Document;
}

export function installDom(): TestPage {
  const dom = new JSDOM('<!DOCTYPE html><html><head></head><body class="vscode-dark"></body></html>', {
    url: 'https://qap.localhost/index.html',
    pretendToBeVisual: true,
  });
  const window = dom.window as unknown as Window & typeof globalThis;
  for (const name of GLOBALS) {
    Object.defineProperty(globalThis, name, { value: (window as unknown as Record<string, unknown>)[name], configurable: true, writable: true });
  }
  Object.defineProperty(globalThis, 'window', { value: window, configurable: true, writable: true });
  return { dom, window, document: window.document };
}

/** A fresh page with the workbench layout built in it. */
export function installWorkbench(storage?: Storage): TestPage & { parts: WorkbenchParts } {
  const page = installDom();
  const parts = buildLayout(storage ?? page.window.localStorage);
  return { ...page, parts };
}

export function key(target: EventTarget, keyName: string, init: KeyboardEventInit = {}): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { key: keyName, bubbles: true, cancelable: true, ...init });
  target.dispatchEvent(event);
  return event;
}

export function press(target: EventTarget, type: string, init: MouseEventInit = {}): MouseEvent {
  const event = new MouseEvent(type, { bubbles: true, cancelable: true, ...init });
  target.dispatchEvent(event);
  return event;
}

/** Lets pending promise callbacks run. */
export function settle(): Promise<void> {
  return new Promise((resolve) => setImmediate(resolve));
}

export function texts(elements: Iterable<Element>): string[] {
  return [...elements].map((element) => element.textContent ?? '');
}
