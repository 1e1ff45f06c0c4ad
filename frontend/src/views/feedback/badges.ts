// The small labels of an item: its priority, coloured by how pressing it is, and its kind and tags.
import { present, priorityText, type FeedbackItem } from '../../common/feedbackItem';
import { element } from '../shared/dom';
import { textOf } from './filters';

/** "priority-high"; the text comes from the Portal, so only letters, digits and dashes make the class. */
export function priorityClass(priority: string): string {
  const word = priority
    .trim()
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '');
  return `priority-${word || 'none'}`;
}

/** The priority badge, or null when the item has no priority. */
export function priorityBadge(item: FeedbackItem): HTMLElement | null {
  if (!present(item.priority)) return null;
  const text = priorityText(item);
  const badge = element('span', `priority ${priorityClass(text)}`, text);
  badge.title = text;
  return badge;
}

/** A badge of a text from the Portal, whose tooltip holds all of it when the badge cuts it. */
function tagBadge(text: string): HTMLElement {
  const badge = element('span', 'tag', text);
  badge.title = text;
  return badge;
}

/** The priority, the kind of feedback and each tag. */
export function itemBadges(item: FeedbackItem): HTMLElement[] {
  const badges: HTMLElement[] = [];
  const priority = priorityBadge(item);
  if (priority) badges.push(priority);
  const kind = textOf(item.issueType);
  if (kind !== '') badges.push(tagBadge(kind));
  for (const tag of Array.isArray(item.tags) ? item.tags : []) {
    const label = textOf((tag as { label?: unknown } | null)?.label);
    if (label !== '') badges.push(tagBadge(label));
  }
  return badges;
}
