// Making SVG elements by hand: the diagram builds thousands, and plain DOM calls are the cheapest
// way. Texts go in through textContent only.

const SVG = 'http://www.w3.org/2000/svg';

export function svgElement<K extends keyof SVGElementTagNameMap>(
  tag: K,
  attributes: Readonly<Record<string, string | number>> = {},
  text?: string,
): SVGElementTagNameMap[K] {
  const made = document.createElementNS(SVG, tag);
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, String(value));
  if (text !== undefined) made.textContent = text;
  return made;
}

/** The closest drawn element with a `data-id` of that class around the event's target. */
export function drawnId(event: Event, className: string): string | undefined {
  const target = event.target instanceof Element ? event.target.closest(`.${className}[data-id]`) : null;
  return target?.getAttribute('data-id') ?? undefined;
}

export interface NodeEvents {
  hover(id: string | null): void;
  click(id: string, event: MouseEvent): void;
  doubleClick(id: string): void;
}

/**
 * Listens once on the layer for what happens to its drawn nodes of that class: the pointer
 * entering and leaving one (not its parts), clicks and double clicks, which go no further.
 * `quiet` says when hovering is not reported (while dragging).
 */
export function delegateNodeEvents(root: Element, className: string, events: NodeEvents, quiet: () => boolean = () => false): void {
  const crossing = (event: MouseEvent) => {
    const id = drawnId(event, className);
    return id !== undefined && id !== drawnId({ target: event.relatedTarget } as Event, className) && !quiet() ? id : undefined;
  };
  root.addEventListener('mouseover', (event) => {
    const id = crossing(event as MouseEvent);
    if (id) events.hover(id);
  });
  root.addEventListener('mouseout', (event) => {
    if (crossing(event as MouseEvent)) events.hover(null);
  });
  root.addEventListener('click', (event) => {
    const id = drawnId(event, className);
    if (!id) return;
    event.stopPropagation();
    events.click(id, event as MouseEvent);
  });
  root.addEventListener('dblclick', (event) => {
    const id = drawnId(event, className);
    if (!id) return;
    event.stopPropagation();
    events.doubleClick(id);
  });
}
