// Filtering and highlighting of quick-pick items.

/** The query's words: trimmed, lower case, cut at white space. */
export function queryWords(value: string): string[] {
  const trimmed = value.trim().toLowerCase();
  return trimmed ? trimmed.split(/\s+/) : [];
}

/**
 * The text that the query searches: label, a space and maybe the description, without icon marks;
 * a mark kept as text by a backslash before it is searched as the text it shows.
 */
export function searchText(label: string, description: string | undefined, matchOnDescription: boolean): string {
  const text = `${label} ${matchOnDescription ? (description ?? '') : ''}`;
  return text.toLowerCase().replace(/(\\)?\$\([^)]*\)/g, (mark, escaped?: string) => (escaped ? mark.slice(1) : ''));
}

function occursInOrder(word: string, text: string): boolean {
  let from = 0;
  for (const character of word) {
    const found = text.indexOf(character, from);
    if (found < 0) return false;
    from = found + character.length;
  }
  return true;
}

/** A word matches when the text contains it, or, for words over 2 characters, its characters in order. */
export function wordMatches(word: string, text: string): boolean {
  return text.includes(word) || (word.length > 2 && occursInOrder(word, text));
}

export function matchesAll(words: readonly string[], text: string): boolean {
  return words.every((word) => wordMatches(word, text));
}

export interface FilterItem {
  readonly label: string;
  readonly description?: string;
  readonly separator?: boolean;
}

/** What passes a filter: the shown items, and for some of them the separator drawn before it. */
export interface FilterResult<T> {
  readonly items: T[];
  /** By position among the shown items. */
  readonly separators: ReadonlyMap<number, T>;
}

/**
 * Filters the same items for one query after another: each item's search text is made once, so
 * a keystroke costs only the matching.
 */
export class QuickFilter<T extends FilterItem> {
  private readonly texts: Array<string | undefined>;

  constructor(
    readonly items: readonly T[],
    readonly matchOnDescription: boolean,
  ) {
    this.texts = items.map((item) => (item.separator ? undefined : searchText(item.label, item.description, matchOnDescription)));
  }

  /**
   * The items that match every word, in order. A separator is held back until an item after it
   * is shown (a later separator replaces it), so a group whose items are all filtered out shows
   * no separator.
   */
  filter(words: readonly string[]): FilterResult<T> {
    const shown: T[] = [];
    const separators = new Map<number, T>();
    let heldBack: T | undefined;
    for (let index = 0; index < this.items.length; index++) {
      const text = this.texts[index];
      if (text === undefined) {
        heldBack = this.items[index];
        continue;
      }
      if (words.length && !matchesAll(words, text)) continue;
      if (heldBack) separators.set(shown.length, heldBack);
      shown.push(this.items[index]);
      heldBack = undefined;
    }
    return { items: shown, separators };
  }
}

/**
 * Where a text piece of a label gets its one highlight: at the first occurrence of the first query
 * word (in query order) that the piece contains, ignoring case. Nothing when it contains none.
 */
export function highlightRange(piece: string, words: readonly string[]): { start: number; end: number } | undefined {
  const lower = piece.toLowerCase();
  // Lower-casing can change the length of a few characters; marks are only placed where it does not.
  if (lower.length !== piece.length) return undefined;
  for (const word of words) {
    const start = lower.indexOf(word);
    if (start >= 0) return { start, end: start + word.length };
  }
  return undefined;
}
