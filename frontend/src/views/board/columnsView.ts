// The board itself: one section per column with its header, count and cards, and the note when
// no story is shown. Sections are kept by status and only moved, renamed or refilled. A column
// holds its first cards only and takes more as it is scrolled to its end, so that a board of
// thousands of stories lays out only what can be seen.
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
  /** How many of its cards the column holds. */
  limit: number;
  /** What it was last filled from, to fill it again with more cards. */
  last?: { readonly column: Column; readonly selectedId?: string; readonly all: boolean };
}

/** Cards a column holds at first, and takes more of each time it is scrolled near its end. */
const PAGE = 40;
/** How near the end, in pixels, the column takes more. */
const NEAR_END = 400;

function buildColumn(): ColumnParts {
  const section = element('section', 'column');
  const header = element('header', 'column-header');
  const name = element('span', 'column-name cut');
  const count = element('span', 'count');
  header.append(name, count);
  const cards = element('div', 'cards');
  const empty = element('p', 'dim empty-column', 'No stories');
  section.append(header, cards, empty);
  return { section, header, name, count, cards, empty, shown: [], limit: PAGE };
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
        parts = this.newColumn();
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

  private newColumn(): ColumnParts {
    const parts = buildColumn();
    parts.cards.addEventListener('scroll', () => {
      const { cards, last } = parts;
      if (!last || parts.limit >= last.column.stories.length) return;
      if (cards.scrollTop + cards.clientHeight < cards.scrollHeight - NEAR_END) return;
      parts.limit += PAGE;
      this.fill(parts, last.column, last.selectedId, last.all);
    });
    return parts;
  }

  private fill(parts: ColumnParts, column: Column, selectedId: string | undefined, all: boolean): void {
    parts.last = { column, selectedId, all };
    parts.section.dataset.status = column.name;
    // Stories without a status have no status to take on a drop.
    parts.section.dataset.drop = column.unknown && column.name === NO_STATUS ? 'false' : 'true';
    parts.name.textContent = column.name;
    parts.name.title = column.name;
    parts.count.textContent = String(column.stories.length);
    if (column.points > 0) parts.header.title = `${column.points} points`;
    else parts.header.removeAttribute('title');
    // The selected card is always there, however far down its column it is.
    const selected = column.stories.findIndex((story) => story.storyId === selectedId);
    parts.limit = Math.max(parts.limit, selected + 1);
    const cards = column.stories.slice(0, parts.limit).map((story) => this.cards.card(story, all, story.storyId === selectedId));
    if (!sameCards(parts.shown, cards)) {
      parts.cards.replaceChildren(...cards);
      parts.shown = cards;
    }
    parts.cards.hidden = cards.length === 0;
    parts.empty.hidden = cards.length > 0;
    // A column shorter than its box never scrolls: it takes more at once.
    if (cards.length < column.stories.length && parts.cards.scrollHeight <= parts.cards.clientHeight + NEAR_END && parts.cards.clientHeight > 0) {
      parts.limit += PAGE;
      this.fill(parts, column, selectedId, all);
    }
  }
}
