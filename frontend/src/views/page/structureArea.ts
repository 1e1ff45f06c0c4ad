// The pointer in the middle (`#structure`): the innermost box under it shows its border, a click
// selects the innermost box (outside every box it clears the selection), a double-click or the
// "↗" button opens what the widget opens.
export interface StructureHandlers {
  select(id: string | undefined): void;
  openFirstTarget(id: string): void;
}

export function listenToStructure(structure: HTMLElement, handlers: StructureHandlers): void {
  let hovered: Element | null = null;
  const hover = (box: Element | null) => {
    if (box === hovered) return;
    hovered?.classList.remove('hover');
    box?.classList.add('hover');
    hovered = box;
  };
  const boxOf = (event: Event) => (event.target instanceof Element ? event.target.closest<HTMLElement>('.widget') : null);
  structure.addEventListener('pointerover', (event) => hover(boxOf(event)));
  structure.addEventListener('pointerleave', () => hover(null));
  structure.addEventListener('click', (event) => {
    const box = boxOf(event);
    const id = box?.dataset.id;
    if (id !== undefined && (event.target as Element).closest('.go')) handlers.openFirstTarget(id);
    else handlers.select(id);
  });
  structure.addEventListener('dblclick', (event) => {
    const id = boxOf(event)?.dataset.id;
    if (id !== undefined) handlers.openFirstTarget(id);
  });
}
