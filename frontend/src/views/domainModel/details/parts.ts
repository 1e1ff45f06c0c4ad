// The pieces every details section is made of: the header with its close and focus buttons,
// headings that are left out when nothing follows them, and link buttons.
import { element, nameElement } from '../../shared/dom';

export interface HeaderParts {
  readonly name: string;
  readonly dim: string;
  readonly documentation?: string;
  /** Whether the close button has its tooltip (associations have only the label). */
  readonly closeTooltip: boolean;
  readonly close: () => void;
  /** The focus button, for a node that is drawn. */
  readonly focus?: { readonly focused: boolean; readonly toggle: () => void };
}

export function header(parts: HeaderParts): HTMLElement[] {
  const close = element('button', 'close', '×');
  close.type = 'button';
  if (parts.closeTooltip) close.title = 'Close';
  close.setAttribute('aria-label', 'Close details');
  close.addEventListener('click', parts.close);
  const out: HTMLElement[] = [close, nameElement('h2', '', parts.name, 'lines'), element('p', 'dim', parts.dim)];
  if (parts.documentation) out.push(element('p', 'doc', parts.documentation));
  if (parts.focus) {
    const { focused, toggle } = parts.focus;
    const button = element('button', 'focus-toggle', focused ? 'Show everything' : 'Show only this and its links');
    button.type = 'button';
    button.addEventListener('click', toggle);
    out.push(button);
  }
  return out;
}

/** A heading and what goes under it; nothing at all when there is nothing under it, unless `always`. */
export function section(title: string, rows: readonly HTMLElement[], always = false): HTMLElement[] {
  if (!rows.length && !always) return [];
  return [element('h3', '', title), ...rows];
}

export function linkButton(text: string, onClick: () => void, title?: string): HTMLButtonElement {
  const button = element('button', 'link', text);
  button.type = 'button';
  if (title) button.title = title;
  button.addEventListener('click', onClick);
  return button;
}

/** A row of the details: its parts, with the dim text after them when there is one. */
export function row(parts: readonly (Node | string)[], dim?: string): HTMLElement {
  const out = element('div', 'attribute');
  out.append(...parts);
  if (dim) out.append(' ', element('span', 'dim', dim));
  return out;
}
