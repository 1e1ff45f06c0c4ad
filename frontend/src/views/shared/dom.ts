// Finding the page's elements and making new ones. Texts go in through textContent only: names
// and feedback come from the project and its users, and markup from them could run code.

/** The first element that matches the selector, or null. */
export function find<T extends Element = HTMLElement>(selector: string, root: ParentNode = document): T | null {
  return root.querySelector<T>(selector);
}

/** `element('div', 'row required', 'Name')`: a new HTML element with those classes and that text. */
export function element<K extends keyof HTMLElementTagNameMap>(tag: K, classes = '', text = ''): HTMLElementTagNameMap[K] {
  const made = document.createElement(tag);
  if (classes) made.className = classes;
  if (text) made.textContent = text;
  return made;
}

/**
 * A name cut with an ellipsis where its place is too narrow, with the whole name as its tooltip:
 * names from the project and the Portal can be thousands of characters long. On one line (the
 * `cut` rule), or with `lines`, wrapped to at most three (the `clamp` rule).
 */
export function nameElement<K extends keyof HTMLElementTagNameMap>(tag: K, classes: string, name: string, fit: 'line' | 'lines' = 'line'): HTMLElementTagNameMap[K] {
  const rule = fit === 'line' ? 'cut' : 'clamp';
  const made = element(tag, classes ? `${classes} ${rule}` : rule, name);
  made.title = name;
  return made;
}
