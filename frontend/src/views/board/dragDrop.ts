// Dragging cards onto columns and levels. The listeners sit on the containers, not on each card,
// so that a board of thousands of cards adds no listeners per card. A target marks itself with
// "drop" only while a card of this view is over it; nothing from outside the view is taken.

export interface DragSource {
  /** The id of the story being dragged, or none. */
  dragging(): string | undefined;
  started(id: string): void;
  ended(): void;
}

const DROP = 'drop';

function clearMarks(root: ParentNode): void {
  for (const marked of root.querySelectorAll(`.${DROP}`)) marked.classList.remove(DROP);
}

/** Ends a drag: forgets it, takes "dragging" off the card and every "drop" mark off the page. */
export function endDrag(source: DragSource): void {
  source.ended();
  for (const card of document.querySelectorAll('.card.dragging')) card.classList.remove('dragging');
  clearMarks(document);
}

export function listenCardDrags(container: HTMLElement, source: DragSource): void {
  container.addEventListener('dragstart', (event) => {
    const card = event.target instanceof Element ? event.target.closest<HTMLElement>('.card') : null;
    const id = card?.dataset.id;
    if (!card || !id) return;
    event.dataTransfer?.setData('text/plain', id);
    if (event.dataTransfer) event.dataTransfer.effectAllowed = 'move';
    card.classList.add('dragging');
    source.started(id);
  });
  // A card that the drop moved out of the page gets its dragend there, not here: the drop ends the drag too.
  container.addEventListener('dragend', () => endDrag(source));
}

/**
 * Makes the elements under `container` that match `selector` (and have no data-drop="false")
 * drop targets; `dropped` gets the target and the dragged story's id.
 */
export function listenDrops(container: HTMLElement, selector: string, source: DragSource, dropped: (target: HTMLElement, id: string) => void): void {
  const targetOf = (event: Event): HTMLElement | null => {
    const target = event.target instanceof Element ? event.target.closest<HTMLElement>(selector) : null;
    return target && container.contains(target) && target.dataset.drop !== 'false' ? target : null;
  };
  const over = (event: DragEvent) => {
    const target = targetOf(event);
    if (!target || source.dragging() === undefined) return;
    event.preventDefault();
    if (event.dataTransfer) event.dataTransfer.dropEffect = 'move';
    if (!target.classList.contains(DROP)) {
      clearMarks(document);
      target.classList.add(DROP);
    }
  };
  container.addEventListener('dragenter', over);
  container.addEventListener('dragover', over);
  container.addEventListener('dragleave', (event) => {
    const target = targetOf(event);
    const into = event.relatedTarget;
    if (target && !(into instanceof Node && target.contains(into))) target.classList.remove(DROP);
  });
  container.addEventListener('drop', (event) => {
    const target = targetOf(event);
    if (!target) return;
    event.preventDefault();
    const id = source.dragging() ?? event.dataTransfer?.getData('text/plain') ?? '';
    endDrag(source);
    if (id) dropped(target, id);
  });
}
