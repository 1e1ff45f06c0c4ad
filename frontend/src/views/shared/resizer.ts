// The bar `#resizer` on the left edge of the details pane `#details`: drag it (the pane is on the
// right, so moving left widens it), double-click it to go back to the style sheet's width, or
// focus it and press ArrowLeft or ArrowRight. Each change reports the width the pane took (the
// style sheet caps it), or null after a reset; the view posts that to its panel.
//
//   const setWidth = attachResizer((width) => post({ type: 'width', width }));
//   setWidth(message.width);   // the stored width of the first data message: not reported
import { find } from './dom';

export type WidthReport = (width: number | null) => void;
export type WidthSetter = (width: unknown) => void;

const MIN_WIDTH = 180;
const KEY_STEP = 20;

export function attachResizer(
  report: WidthReport,
  details: HTMLElement | null = find('#details'),
  resizer: HTMLElement | null = find('#resizer'),
): WidthSetter {
  const set = (width: unknown) => {
    if (!details) return;
    if (typeof width === 'number' && Number.isFinite(width)) details.style.width = `${Math.max(MIN_WIDTH, Math.round(width))}px`;
    else details.style.removeProperty('width');
  };
  if (!details || !resizer) return set;
  const rendered = () => Math.round(details.getBoundingClientRect().width);
  let drag: { startX: number; startWidth: number } | undefined;

  const end = () => {
    if (!drag) return;
    const { startWidth } = drag;
    drag = undefined;
    const width = rendered();
    if (width !== startWidth) report(width);
  };
  resizer.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    // Without this a drag selects the text it passes; the focus, which that also prevents, is given by hand.
    event.preventDefault();
    resizer.focus();
    drag = { startX: event.clientX, startWidth: rendered() };
    resizer.setPointerCapture?.(event.pointerId);
  });
  resizer.addEventListener('pointermove', (event) => {
    if (drag) set(drag.startWidth + (drag.startX - event.clientX));
  });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) resizer.addEventListener(type, end);
  resizer.addEventListener('dblclick', () => {
    set(null);
    report(null);
  });
  resizer.addEventListener('keydown', (event) => {
    if (event.altKey || (event.key !== 'ArrowLeft' && event.key !== 'ArrowRight')) return;
    event.preventDefault();
    set(rendered() + (event.key === 'ArrowLeft' ? KEY_STEP : -KEY_STEP));
    report(rendered());
  });
  return set;
}
