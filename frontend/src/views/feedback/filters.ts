// Which feedback items the list shows: the status and priority filters with their choices, and
// the search words. Pure.
import { priorityText, type FeedbackItem } from '../../common/feedbackItem';

export interface Filters {
  /** A status, or "" for any. */
  readonly status: string;
  /** A priority text, or "" for any. */
  readonly priority: string;
  /** What the user typed into the search box. */
  readonly search: string;
}

/** A field as text: names and numbers as they are, anything else as nothing. */
export function textOf(value: unknown): string {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return '';
}

const collator = new Intl.Collator();

/** Trimmed, without empty ones, one per spelling regardless of case (the first wins), sorted. */
export function distinct(values: Iterable<unknown>): string[] {
  const seen = new Map<string, string>();
  for (const value of values) {
    const text = textOf(value).trim();
    const key = text.toLowerCase();
    if (text !== '' && !seen.has(key)) seen.set(key, text);
  }
  return [...seen.values()].sort(collator.compare);
}

export const statusChoices = (items: readonly FeedbackItem[]): string[] => distinct(items.map((item) => item.status));

// Priorities the Portal knows, most pressing first; any other spelling comes before them.
const PRIORITY_RANK: Readonly<Record<string, number>> = { urgent: 1, high: 2, medium: 3, low: 4 };
const rank = (priority: string) => PRIORITY_RANK[priority.toLowerCase()] ?? 0;

export function priorityChoices(items: readonly FeedbackItem[]): string[] {
  // The sort is stable, so the unknown ones keep their locale order.
  return distinct(items.map(priorityText)).sort((a, b) => rank(a) - rank(b));
}

/** The choice a filter keeps after its options were refilled: still offered, else "any". */
export function keptChoice(current: string, offered: readonly string[]): string {
  return offered.includes(current) ? current : '';
}

/** The search words: lower case, cut at white space. */
export function searchWords(search: string): string[] {
  return search.toLowerCase().split(/\s+/).filter((word) => word !== '');
}

function searchedText(item: FeedbackItem): string {
  return [item.displayId, item.subject, item.description, item.page, item.pageName, item.submitterDisplayName, item.submitterEmail]
    .map(textOf)
    .join(' ')
    .toLowerCase();
}

/** Whether the item passes the filters (the search already cut into words). */
export function matches(item: FeedbackItem, filters: Filters, words: readonly string[] = searchWords(filters.search)): boolean {
  if (filters.status !== '' && textOf(item.status).trim().toLowerCase() !== filters.status.toLowerCase()) return false;
  if (filters.priority !== '' && priorityText(item).trim().toLowerCase() !== filters.priority.toLowerCase()) return false;
  if (words.length === 0) return true;
  const text = searchedText(item);
  return words.every((word) => text.includes(word));
}

export function countText(shown: number, total: number): string {
  return shown === total ? `${total} items` : `${shown} of ${total} items`;
}
