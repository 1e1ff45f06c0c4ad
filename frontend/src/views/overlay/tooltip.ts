// The overlay's tooltip: one element at the end of the body, filled with the notes of the badge
// under the pointer and placed beside the pointer, inside the window.
import { element } from '../shared/dom';
import type { MovedTest } from './badges';
import { noteText, type Note } from './notes';

export interface TooltipPlace {
  readonly left: number;
  readonly top: number;
  readonly maxWidth: number;
}

/** Right of and below the pointer, kept 8 pixels inside the window's width. */
export function tooltipPlace(pointerX: number, pointerY: number, windowWidth: number): TooltipPlace {
  const maxWidth = Math.min(360, windowWidth - 16);
  return { left: Math.max(8, Math.min(pointerX + 12, windowWidth - maxWidth - 8)), top: pointerY + 14, maxWidth };
}

/** The dim warning under a note whose step does something else now. */
export function movedWarning(note: Note, ending: string): string {
  return `Written for “${note.ref.hint ?? ''}”${ending}`;
}

export class NoteTooltip {
  readonly element = element('div', 'overlay-tip');

  constructor() {
    this.element.setAttribute('role', 'tooltip');
    this.element.hidden = true;
    document.body.append(this.element);
  }

  show(notes: readonly Note[], moved: MovedTest | undefined, event: MouseEvent): void {
    const lines: HTMLElement[] = [];
    for (const note of notes) {
      lines.push(element('div', `overlay-line ${note.layer}`, noteText(note)));
      if (moved?.(note)) lines.push(element('div', 'dim', movedWarning(note, '; the step does something else now.')));
    }
    if (notes.some((note) => note.layer === 'plan')) lines.push(element('div', 'dim', 'Click to open the plan'));
    this.element.replaceChildren(...lines);
    const place = tooltipPlace(event.clientX, event.clientY, window.innerWidth);
    Object.assign(this.element.style, { left: `${place.left}px`, top: `${place.top}px`, maxWidth: `${place.maxWidth}px` });
    this.element.hidden = false;
  }

  hide(): void {
    this.element.hidden = true;
  }
}
