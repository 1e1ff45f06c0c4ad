// The feedback items as the panel sends them, read defensively: they come from the app's users
// by way of the Portal, and any field may be missing or of another kind.
import { present, type FeedbackItem } from '../../common/feedbackItem';

export interface FeedbackData {
  readonly app: string;
  readonly items: readonly FeedbackItem[];
  /** Whether closed items were read too. */
  readonly all: boolean;
}

/** The item's id, the key everywhere; none for an item without one. */
export function itemId(item: FeedbackItem | undefined): string | undefined {
  const uuid = item?.uuid;
  return typeof uuid === 'string' && uuid !== '' ? uuid : undefined;
}

export const isClosed = (item: FeedbackItem): boolean => present(item.closedDate);

export function asItem(value: unknown): FeedbackItem | undefined {
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as FeedbackItem) : undefined;
}

/** The list of a "feedback" message. */
export function readFeedback(message: Readonly<Record<string, unknown>>): FeedbackData {
  const items = Array.isArray(message.items) ? message.items.flatMap((value) => asItem(value) ?? []) : [];
  return { app: typeof message.app === 'string' ? message.app : '', items, all: message.all === true };
}

/** The list with the item in place of the one with its id; an item the list lacks is not added. */
export function mergeItem(items: readonly FeedbackItem[], item: FeedbackItem): FeedbackItem[] {
  const uuid = itemId(item);
  return items.map((each) => (uuid !== undefined && itemId(each) === uuid ? item : each));
}

/** The last part of a file's path, either separator. */
export function fileName(path: string): string {
  return path.split(/[\\/]/).filter((part) => part !== '').pop() ?? path;
}
