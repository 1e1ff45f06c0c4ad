// Markup that several views' pages share: the arrow heads of the diagrams, the resizable details
// pane, a header with a fixed name and the status line.
import { element, lines, type Markup } from './markup';

/** The two markers of the domain model and flow diagrams, for inside their svg element. */
export function diagramMarkers(): Markup {
  const marker = (id: string, box: number, ref: [number, number], size: number, orient: string, path: string) =>
    element(
      'marker',
      {
        id,
        viewBox: `0 0 ${box} ${box}`,
        refX: ref[0],
        refY: ref[1],
        markerWidth: size,
        markerHeight: size,
        markerUnits: 'userSpaceOnUse',
        orient,
      },
      element('path', { d: path }),
    );
  return element(
    'defs',
    {},
    marker('arrow', 10, [9, 5], 10, 'auto-start-reverse', 'M1,1L9,5L1,9'),
    marker('triangle', 12, [11, 6], 13, 'auto', 'M1,1L11,6L1,11Z'),
  );
}

/** The resizer and, after it, the details pane. */
export function detailsPane(hidden: boolean): Markup {
  return lines(
    element('div', {
      id: 'resizer',
      role: 'separator',
      'aria-orientation': 'vertical',
      'aria-label': 'Width of the details',
      'aria-controls': 'details',
      tabindex: 0,
      title: 'Drag to resize, double-click to reset',
    }),
    element('aside', { id: 'details', class: 'panel', hidden }),
  );
}

/** A header whose name line starts with a fixed text, over the place line. */
export function namedHeader(name: string): Markup {
  return element(
    'div',
    { id: 'header' },
    element('div', { id: 'names' }, element('strong', { id: 'name' }, name), element('span', { id: 'place', class: 'dim' })),
  );
}

/** Where a view shows its reading and its failures. */
export function statusLine(): Markup {
  return element('div', { id: 'status', hidden: true });
}
