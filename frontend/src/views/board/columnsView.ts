// The board itself: one section per column with its header, count and cards, and the note when
// no story is shown. Sections are kept by status and only moved, renamed or refilled.
import { element } from '../shared/dom';
import type { CardCache } from './cards';
import { NO_STATUS, type Column } from './columns';

interface ColumnParts {
  readonly section: HTMLElement;
  readonly header: HTMLElement;
  readonly name: HTMLElement;
  readonly count: HTMLElement;
  readonly cards: HTMLElement;
  readonly empty: HTMLElement;
  /** The cards as last put in, so that an unchanged column is left alone. */
  shown: readonly HTMLElement[];
}

function buildColumn(): ColumnParts {
  const section = element('section', 'column');
  const header = element('header', 'column-header');
  const name = element('span', 'column-name');
  const count = element('span', 'count');
  header.append(name, count);
  const cards = element('div', 'cards');
  const empty = element('p', 'dim empty-column', 'No stories');
  section.append(header, cards, empty);
  return { section, header, name, count, cards, empty, shown: [] };
}

const sameCards = (a: readonly HTMLElement[], b: readonly HTMLElement[]) => a.length === b.length && a.every((card, i) => card === b[i]);

export interface ColumnsDrawing {
  readonly columns: readonly Column[];
  readonly selectedId?: string;
  readonly all: boolean;
  /** The note when no story is shown, else none. */
  readonly empty?: string;
}

export class ColumnsView {
  private readonly parts = new Map<string, ColumnParts>();
  private readonly emptyNote = element('p', 'dim board-empty');

  constructor(
    private readonly board: HTMLElement,
    private readonly cards: CardCache,
  ) {}

  draw({ columns, selectedId, all, empty }: ColumnsDrawing): void {
    const sections: HTMLElement[] = [];
    const keys = new Set<string>();
    for (const column of columns) {
      keys.add(column.key);
      let parts = this.parts.get(column.key);
      if (!parts) {
        parts = buildColumn();
        this.parts.set(column.key, parts);
      }
      this.fill(parts, column, selectedId, all);
      sections.push(parts.section);
    }
    // A column that leaves the board gives its cards up to others; it starts empty if it comes back.
    for (const key of [...this.parts.keys()]) if (!keys.has(key)) this.parts.delete(key);
    this.emptyNote.textContent = empty ?? '';
    if (empty !== undefined) sections.push(this.emptyNote);
    const current = [...this.board.children] as HTMLElement[];
    if (!sameCards(current, sections)) this.board.replaceChildren(...sections);
  }

  private fill(parts: ColumnParts, column: Column, selectedId: string | undefined, all: boolean): void {
    parts.section.dataset.status = column.name;
    // Stories without a status have no status to take on a drop.
    parts.section.dataset.drop = column.unknown && column.name === NO_STATUS ? 'false' : 'true';
    parts.name.textContent = column.name;
    parts.count.textContent = String(column.stories.length);
    if (column.points > 0) parts.header.title = `${column.points} points`;
    else parts.header.removeAttribute('title');
    const cards = column.stories.map((story) => this.cards.card(story, all, story.storyId === selectedId));
    if (!sameCards(parts.shown, cards)) {
      parts.cards.replaceChildren(...cards);
      parts.shown = cards;
    }
    parts.cards.hidden = cards.length === 0;
    parts.empty.hidden = cards.length > 0;
  }
}
