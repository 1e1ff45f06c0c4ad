// A Portal feedback item as qap answers it, and the texts derived from it that the Portal tree,
// the fix prompt and the feedback view share. Pure, so that the extension and the feedback view
// read an item the same way.
export interface FeedbackItem {
  readonly uuid?: string;
  readonly displayId?: string | number;
  readonly subject?: string;
  readonly summary?: string;
  readonly description?: string;
  readonly status?: string;
  readonly priority?: string | { readonly label?: string };
  readonly page?: string;
  readonly pageName?: string;
  readonly pageFound?: boolean;
  readonly issueType?: string;
  readonly activeUserRoles?: string;
  readonly environmentURL?: string;
  readonly browser?: string;
  readonly screenSize?: string;
  readonly tags?: readonly { readonly label?: string }[];
  readonly submitterDisplayName?: string;
  readonly submitterEmail?: string;
  readonly submissionDate?: string;
  /** Present once the item is closed. */
  readonly closedDate?: string;
  readonly storyId?: string;
  readonly storyUrl?: string;
  /** Full paths of the item's files, once fetched. */
  readonly files?: readonly string[];
}

/** Whether a field holds something to show. */
export function present(value: unknown): boolean {
  return value !== undefined && value !== null && value !== '';
}

export function priorityText(item: FeedbackItem): string {
  const priority = item.priority;
  if (typeof priority === 'string') return priority;
  if (priority && typeof priority === 'object') return typeof priority.label === 'string' ? priority.label : '';
  return '';
}

export function itemTitle(item: FeedbackItem): string {
  const firstLine = typeof item.description === 'string' ? item.description.split(/\r?\n/)[0] : '';
  const title =
    [item.subject, item.summary, firstLine].map((text) => (typeof text === 'string' ? text.trim() : '')).find((text) => text !== '') ??
    '(no subject)';
  return present(item.displayId) ? `#${item.displayId} ${title}` : title;
}

const SCREENSHOT = /-screenshot\.(png|jpe?g|gif)$/i;

/** The first file whose name ends in "-screenshot." and an image extension. */
export function screenshotFile(item: FeedbackItem): string | undefined {
  // The ending holds no separator, so a path ends with it exactly when its file name does.
  return (item.files ?? []).find((file) => SCREENSHOT.test(file));
}
