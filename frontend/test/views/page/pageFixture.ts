// The page structure view on jsdom, in the markup its panel writes, with a page message builder.
import { pageStructurePage } from '../../../src/extension/modelPanels/pageMarkup';
import { PageView } from '../../../src/views/page/pageView';
import type { Widget } from '../../../src/views/page/pageModel';
import { installView } from '../viewPage';

/** The body of the view's page as the panel writes it, without its script. */
export function panelBody(html: string): string {
  return html.slice(html.indexOf('<body>') + '<body>'.length, html.indexOf('<script'));
}

export function pageView() {
  const page = installView(panelBody(pageStructurePage({ csp: 'self', nonce: '0', script: 'page.js', style: 'webview.css' })));
  // The drawing waits for animation frames between its slices.
  Object.assign(globalThis, {
    requestAnimationFrame: page.window.requestAnimationFrame.bind(page.window),
    cancelAnimationFrame: page.window.cancelAnimationFrame.bind(page.window),
  });
  const posts: unknown[] = [];
  const view = new PageView((message) => posts.push(message));
  const $ = <T extends Element = HTMLElement>(selector: string) => page.document.querySelector<T>(selector)!;
  const $$ = (selector: string) => [...page.document.querySelectorAll<HTMLElement>(selector)];
  return { page, view, posts, $, $$, box: (id: string) => $(`.widget[data-id="${id}"]`), row: (id: string) => $(`.tree-row[data-id="${id}"]`) };
}

export function pageDocument(name: string, widgets: Widget[], extra: Record<string, unknown> = {}) {
  const [module, short] = name.split('.');
  return { qualifiedName: name, name: short, module, folder: 'Orders', kind: 'page', excluded: false, documentation: '', layout: null, title: '', parameters: [], properties: [], roles: [], widgets, source: `create page ${name}`, ...extra };
}

export const pageMessage = (page: unknown, extra: Record<string, unknown> = {}) => ({ type: 'page', page, layouts: [], showLayout: false, layoutError: null, width: null, ...extra });
