// Panels against the workbench's real view panels under jsdom, with a fake host and a fake qap:
// what the panel posts to its view is recorded, and the view's messages are handed to it as the
// frame script would.
import { afterEach, beforeEach } from 'node:test';
import * as vscode from 'vscode';
import { usePathRules } from '../../src/workbench/base/paths';
import { registerBuiltinCommands } from '../../src/workbench/services/builtinCommands';
import { createExtensionContext } from '../../src/workbench/services/extensionContext';
import { loadSavedState } from '../../src/workbench/services/storedState';
import { installWebviewHooks, openWebviewPanel, type WebviewPanel } from '../../src/workbench/services/webviewPanels';
import { installWorkbench, type TestPage } from '../dom';
import { environment, fakeHost, removeFakeHost, type FakeHost } from '../fakeHost';
import { installFakeRuntime, type FakeRuntime, type Outcome, type Run } from './fakeRuntime';

export const FOLDER = '/work/orders';
export const PROJECT = vscode.Uri.file(`${FOLDER}/OrderDesk.mpr`);
export const QAP = '/opt/korvane/bin/qap';

export interface Harness {
  page: TestPage;
  host: FakeHost;
  rt: FakeRuntime;
  context: vscode.ExtensionContext;
}

export function installPanelHarness(): Harness {
  usePathRules('linux');
  const page = installWorkbench();
  const host = fakeHost({ folder: FOLDER, exeDir: '/opt/korvane' });
  loadSavedState({});
  // As the workbench does before any extension runs: panels set context keys.
  registerBuiltinCommands();
  installWebviewHooks();
  const rt = installFakeRuntime({ existing: [QAP] });
  return { page, host, rt, context: createExtensionContext(environment({ folder: FOLDER, exeDir: '/opt/korvane' })) };
}

/** A fresh harness for each test of the file (read it through the function), its panels closed after. */
export function usePanelHarness(): () => Harness {
  let harness: Harness | undefined;
  beforeEach(() => {
    harness = installPanelHarness();
  });
  afterEach(() => {
    closeAllPanels();
    removeFakeHost();
  });
  return () => harness!;
}

/** Closes every open panel, so that the next test opens its own. */
export function closeAllPanels(): void {
  for (let id = 1; id < 5000; id++) openWebviewPanel(id)?.dispose();
}

/** Lets the chains of promises that a message starts run to their end. */
export async function flush(rounds = 8): Promise<void> {
  for (let i = 0; i < rounds; i++) await new Promise((resolve) => setImmediate(resolve));
}

export interface ViewSide {
  /** Every message the panel posted, in order. */
  readonly posted: Record<string, unknown>[];
  /** The messages of one type. */
  of(type: string): Record<string, unknown>[];
  types(): string[];
  /** A message from the view script, and the work it starts. */
  send(message: unknown): Promise<void>;
}

/** The view of a panel: its frame "loads" a stand-in window that records what reaches it. */
export function viewOf(panel: { panel: vscode.WebviewPanel }): ViewSide {
  const webview = (panel.panel as unknown as WebviewPanel).webview;
  const posted: Record<string, unknown>[] = [];
  const frame = webview.frame;
  Object.defineProperty(frame, 'contentWindow', {
    configurable: true,
    get: () => ({
      postMessage: (post: { qapWebview: string; data?: Record<string, unknown> }) => {
        if (post.qapWebview === 'message' && post.data) posted.push(post.data);
      },
    }),
  });
  // The frame script would tell the workbench that the document it was given has loaded.
  const generation = (webview as unknown as { generation: number }).generation;
  webview.heard({ qapWebview: 'loaded', generation });
  return {
    posted,
    of: (type) => posted.filter((message) => message.type === type),
    types: () => posted.map((message) => String(message.type)),
    async send(message) {
      webview.heard({ qapWebview: 'message', text: JSON.stringify(message), generation });
      await flush();
    },
  };
}

/** The argument list without the project options. */
export const argsOf = (run: Run): string[] => run.args.slice(0, run.args.indexOf('-p') < 0 ? undefined : run.args.indexOf('-p'));

export const json = (body: Record<string, unknown>): Outcome => ({ stdout: JSON.stringify({ schemaVersion: 1, ...body }) });

export const failure = (message: string): Outcome => ({ code: 1, stderr: `error: ${message}` });

/**
 * Answers by the longest matching start of the argument list ("mf Sales.A", "mf"); a value is
 * the answer's body, an outcome, or a function of the run.
 */
export function answerBy(rt: FakeRuntime, table: Record<string, Record<string, unknown> | Outcome | ((run: Run) => Outcome | Promise<Outcome>)>): void {
  rt.answer = (run) => {
    const line = argsOf(run).join(' ');
    const key = Object.keys(table)
      .filter((start) => line === start || line.startsWith(`${start} `))
      .sort((a, b) => b.length - a.length)[0];
    if (key === undefined) return failure(`no answer for ${line}`);
    const value = table[key];
    if (typeof value === 'function') return value(run);
    if ('stdout' in value || 'code' in value) return value as Outcome;
    return json(value as Record<string, unknown>);
  };
}

/** A run that ends when the test says so. */
export function held(): { outcome: Promise<Outcome>; finish(outcome: Outcome): void } {
  let finish: (outcome: Outcome) => void = () => {};
  const outcome = new Promise<Outcome>((resolve) => {
    finish = resolve;
  });
  return { outcome, finish };
}

/** The texts of the notifications of a kind ("info", "warning", "error"). */
export function notificationTexts(page: TestPage, kind: string): string[] {
  return [...page.document.querySelectorAll(`.notification.${kind} .notification-message`)].map((node) => node.textContent ?? '');
}
