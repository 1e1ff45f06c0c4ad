// The sash between side bar and editor area, and the side bar's width kept in local storage.

export const SIDEBAR_WIDTH_KEY = 'sidebarWidth';
const MIN_WIDTH = 170;
const MAX_WIDTH = 800;

/** A stored width other than 0 is applied unchanged, without the limits of dragging. */
export function restoreSidebarWidth(sidebar: HTMLElement, storage: Pick<Storage, 'getItem'>): void {
  const width = Number(storage.getItem(SIDEBAR_WIDTH_KEY));
  if (Number.isFinite(width) && width !== 0) sidebar.style.width = `${width}px`;
}

export function installSash(sash: HTMLElement, sidebar: HTMLElement, storage: Pick<Storage, 'setItem'>): void {
  sash.addEventListener('pointerdown', (down) => {
    if (down.button !== 0) return;
    down.preventDefault();
    sash.setPointerCapture?.(down.pointerId);
    sash.classList.add('active');
    document.body.classList.add('resizing');
    const startWidth = sidebar.getBoundingClientRect().width;
    const startX = down.clientX;

    const onMove = (move: PointerEvent): void => {
      const width = Math.min(MAX_WIDTH, Math.max(MIN_WIDTH, startWidth + move.clientX - startX));
      sidebar.style.width = `${width}px`;
    };
    const onRelease = (): void => {
      sash.removeEventListener('pointermove', onMove);
      sash.removeEventListener('pointerup', onRelease);
      sash.removeEventListener('pointercancel', onRelease);
      sash.classList.remove('active');
      document.body.classList.remove('resizing');
      storage.setItem(SIDEBAR_WIDTH_KEY, String(sidebar.getBoundingClientRect().width));
    };
    sash.addEventListener('pointermove', onMove);
    sash.addEventListener('pointerup', onRelease);
    sash.addEventListener('pointercancel', onRelease);
  });
}
