// Building DOM from data. Texts go in through textContent and attributes only, never as markup:
// the page can run programs, so injected markup here would be code execution.
import { keyParts } from '../base/keys';
import { themeColorVariable } from '../base/themables';

type Child = Node | string | null | undefined | false;

/**
 * `el('div.tab.active', { role: 'tab' }, ...children)`: an element with the classes after the
 * dots (and an id after "#"), the attributes given, and the children (texts become text nodes).
 */
export function el<K extends keyof HTMLElementTagNameMap>(
  selector: K | `${K}.${string}` | `${K}#${string}`,
  attributes: Record<string, string | undefined> = {},
  ...children: Child[]
): HTMLElementTagNameMap[K] {
  const [head, ...classes] = selector.split('.');
  const [tag, id] = head.split('#');
  const element = document.createElement(tag as K);
  if (id) element.id = id;
  if (classes.length) element.className = classes.join(' ');
  for (const [name, value] of Object.entries(attributes)) {
    if (value !== undefined) element.setAttribute(name, value);
  }
  for (const child of children) {
    if (child === null || child === undefined || child === false) continue;
    element.append(child);
  }
  return element;
}

/** A codicon: `span.codicon.codicon-<name>`, turning with `spin`, in a theme colour if given. */
export function icon(name: string, options: { spin?: boolean; color?: string } = {}): HTMLSpanElement {
  const span = el('span', { 'aria-hidden': 'true' });
  span.className = `codicon codicon-${name}`;
  if (options.spin) span.classList.add('codicon-modifier-spin');
  if (options.color) span.style.color = themeColorVariable(options.color);
  return span;
}

/** One `kbd` per key of a shown key text such as "Ctrl+Shift+P". */
export function keyCaps(text: string): HTMLElement[] {
  return keyParts(text).map((key) => el('kbd', {}, key));
}
