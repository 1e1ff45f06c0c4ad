// Context-menu data written when a menu is asked for, instead of kept on every drawn element: the
// frame reads `data-vscode-context` from the `contextmenu` event's target and its ancestors, and a
// right press or a menu key always comes first, on the same target. Thousands of texts written at
// every drawing held the page for long; one element's text at a press costs nothing.
//
//   menusOnDemand((element) => (element.matches('g.box') ? boxMenu(element) : undefined));

const ATTRIBUTE = 'data-vscode-context';

/** `textOf`: an element's menu text, or undefined where it has none of its own. */
export function menusOnDemand(textOf: (element: Element) => string | undefined): () => void {
  const write = (target: EventTarget | null) => {
    for (let element = target instanceof Element ? target : null; element; element = element.parentElement) {
      const text = textOf(element);
      if (text !== undefined && element.getAttribute(ATTRIBUTE) !== text) element.setAttribute(ATTRIBUTE, text);
    }
  };
  const press = (event: MouseEvent) => {
    if (event.button === 2) write(event.target);
  };
  // The keyboard's menu opens on the focused element, the key's own target.
  const key = (event: KeyboardEvent) => {
    if (event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey)) write(event.target);
  };
  window.addEventListener('mousedown', press, true);
  window.addEventListener('keydown', key, true);
  return () => {
    window.removeEventListener('mousedown', press, true);
    window.removeEventListener('keydown', key, true);
  };
}
