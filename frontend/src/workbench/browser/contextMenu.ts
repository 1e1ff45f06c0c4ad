// The workbench's context menu: groups of entries separated by lines, kept inside the window.
import { el } from './dom';

export interface ContextMenuEntry {
  readonly label: string;
  /** shown at the right, such as "Ctrl+W" */
  readonly keys?: string;
  readonly run: () => void;
}

export type ContextMenuGroup = readonly ContextMenuEntry[];

const EDGE_GAP = 4;

let openMenu: { element: HTMLElement; unwatch(): void } | undefined;

function hide(): void {
  const menu = openMenu;
  if (!menu) return;
  openMenu = undefined;
  menu.unwatch();
  menu.element.remove();
}

function entryElement(entry: ContextMenuEntry): HTMLElement {
  const item = el(
    'div.menu-item',
    { role: 'menuitem', tabindex: '-1' },
    el('span.check'),
    el('span.label', {}, entry.label),
    el('span.keys', {}, entry.keys ?? ''),
  );
  item.addEventListener('click', () => {
    hide();
    entry.run();
  });
  item.addEventListener('mouseenter', () => item.focus());
  return item;
}

function onMenuKey(menu: HTMLElement, event: KeyboardEvent): void {
  event.preventDefault();
  const items = [...menu.querySelectorAll<HTMLElement>('.menu-item')];
  const focused = items.indexOf(document.activeElement as HTMLElement);
  if (event.key === 'ArrowDown') items[focused < 0 || focused === items.length - 1 ? 0 : focused + 1]?.focus();
  else if (event.key === 'ArrowUp') items[focused <= 0 ? items.length - 1 : focused - 1]?.focus();
  else if (event.key === 'Enter') items[focused]?.click();
  else if (event.key === 'Escape') hide();
}

function show(x: number, y: number, groups: readonly ContextMenuGroup[]): void {
  hide();
  const shown = groups.filter((group) => group.length > 0);
  if (!shown.length) return;

  const menu = el('div.context-menu', { role: 'menu', tabindex: '-1' });
  shown.forEach((group, index) => {
    if (index > 0) menu.append(el('div.separator', { role: 'separator' }));
    menu.append(...group.map(entryElement));
  });
  menu.addEventListener('keydown', (event) => onMenuKey(menu, event));
  document.body.append(menu);

  const { width, height } = menu.getBoundingClientRect();
  menu.style.left = `${Math.max(0, Math.min(x, window.innerWidth - width - EDGE_GAP))}px`;
  menu.style.top = `${Math.max(0, Math.min(y, window.innerHeight - height - EDGE_GAP))}px`;
  menu.focus();

  // Watching starts on the next turn, so the press or click that opened the menu does not close it.
  const onPress = (event: Event): void => {
    if (!menu.contains(event.target as Node)) hide();
  };
  let watching = false;
  const start = setTimeout(() => {
    watching = true;
    window.addEventListener('pointerdown', onPress, true);
    window.addEventListener('blur', hide);
  }, 0);
  openMenu = {
    element: menu,
    unwatch() {
      clearTimeout(start);
      if (!watching) return;
      window.removeEventListener('pointerdown', onPress, true);
      window.removeEventListener('blur', hide);
    },
  };
}

export const ContextMenu = { show, hide };
