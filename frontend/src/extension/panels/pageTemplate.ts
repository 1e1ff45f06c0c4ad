// The frame every view's page is written in: its content security policy, the shared style
// sheet, the view's own markup and its one script, which alone may run (by the nonce).
import { runtime } from '../runtime';
import { element, type Markup } from './markup';

/** What a page is built from. */
export interface PageParameters {
  /** The web view's own source expression. */
  readonly csp: string;
  /** New for each panel. */
  readonly nonce: string;
  /** The web view address of the view's script. */
  readonly script: string;
  /** The web view address of the shared style sheet. */
  readonly style: string;
}

export type PageBuilder = (parameters: PageParameters) => string;

/** 16 random bytes as 32 lower-case hexadecimal digits. */
export function newNonce(): string {
  return runtime().randomHex(16);
}

/**
 * Only the page's own script runs (by the nonce). Fonts are the codicons the frame links, and a
 * worker from a blob: address is the diagrams' layout, which must not hold the window's thread;
 * it imports elkjs's served worker script, the one other script allowed.
 */
export function contentSecurityPolicy(csp: string, nonce: string): string {
  return `default-src 'none'; style-src ${csp}; img-src ${csp}; font-src ${csp}; worker-src blob:; script-src 'nonce-${nonce}' ${csp}/dist/elk-worker.js;`;
}

/**
 * The page, with "<head>" and "<body>" written without attributes: the workbench puts its theme
 * and frame script right after them.
 */
export function viewPage(title: string, body: Markup, parameters: PageParameters): string {
  const { csp, nonce, script, style } = parameters;
  return [
    '<!DOCTYPE html>',
    '<html lang="en">',
    '<head>',
    element('meta', { charset: 'UTF-8' }).html,
    element('meta', { 'http-equiv': 'Content-Security-Policy', content: contentSecurityPolicy(csp, nonce) }).html,
    element('link', { rel: 'stylesheet', href: style }).html,
    element('title', {}, title).html,
    '</head>',
    '<body>',
    body.html,
    element('script', { nonce, src: script }).html,
    '</body>',
    '</html>',
  ].join('\n');
}
