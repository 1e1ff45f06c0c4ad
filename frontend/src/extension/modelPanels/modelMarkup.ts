// Markup that the model views' pages share: the header with the back button and the document's
// name and place, the toolbar's zoom and Refresh buttons, and the legends' swatches.
import { element, type Markup } from '../panels/markup';

/** The header of the flow, page and document views. */
export function documentHeader(): Markup {
  return element(
    'div',
    { id: 'header' },
    element('button', { id: 'back', 'aria-label': 'Back', hidden: true }, '←'),
    element('div', { id: 'names' }, element('strong', { id: 'name' }), element('span', { id: 'place', class: 'dim' })),
  );
}

export function zoomButtons(): Markup[] {
  return [
    element('button', { id: 'zoom-out', title: 'Zoom out', 'aria-label': 'Zoom out' }, '−'),
    element('button', { id: 'zoom-in', title: 'Zoom in', 'aria-label': 'Zoom in' }, '+'),
  ];
}

export function fitButton(title: string): Markup {
  return element('button', { id: 'fit', title }, 'Fit');
}

export function refreshButton(): Markup {
  return element('button', { id: 'refresh', title: 'Read the Mendix project again' }, 'Refresh');
}

/** A legend entry: a swatch of the class and its text. */
export function swatch(kind: string, text: string): Markup {
  return element('span', {}, element('span', { class: `swatch ${kind}` }), text);
}
