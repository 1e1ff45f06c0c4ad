// Searching the board and the epics: the search text is cut into words at white space, and a
// story or epic matches when every word occurs somewhere in its texts, in any case and order.
import type { Epic, Story } from './model';

export function searchWords(search: string): string[] {
  return search.toLowerCase().split(/\s+/).filter(Boolean);
}

const holdsAll = (haystack: string, words: readonly string[]) => words.every((word) => haystack.includes(word));

export function storyMatches(story: Story, words: readonly string[]): boolean {
  return words.length === 0 || holdsAll([story.storyId, story.title, story.descriptionPlain ?? ''].join(' ').toLowerCase(), words);
}

export function epicMatches(epic: Epic, words: readonly string[]): boolean {
  return words.length === 0 || holdsAll([epic.epicId, epic.name, epic.objective].join(' ').toLowerCase(), words);
}
