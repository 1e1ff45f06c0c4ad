// The facts of an item under "Details": who sent it, when, from where and with what.
import type { FeedbackItem } from '../../common/feedbackItem';
import { element, nameElement } from '../shared/dom';
import type { PostMessage } from '../shared/viewApi';
import { shownDate } from './dates';
import { textOf } from './filters';

/** "Mila de Vries <mila@example.com>", either part alone, or "". */
export function senderText(item: FeedbackItem): string {
  const name = textOf(item.submitterDisplayName).trim();
  const mail = textOf(item.submitterEmail).trim();
  return [name, mail !== '' ? `<${mail}>` : ''].filter((part) => part !== '').join(' ');
}

/** The caption and value of each fact the item has, in their order. */
export function factTexts(item: FeedbackItem): [string, string][] {
  const facts: [string, string][] = [
    ['Sent by', senderText(item)],
    ['Sent', shownDate(item.submissionDate)],
    ['Closed', shownDate(item.closedDate)],
    ['Page', textOf(item.pageName)],
    ['User roles', textOf(item.activeUserRoles)],
    ['Environment', textOf(item.environmentURL)],
    ['Browser', textOf(item.browser)],
    ['Screen', textOf(item.screenSize)],
    ['Story', textOf(item.storyId)],
  ];
  return facts.filter(([, value]) => value.trim() !== '');
}

/** The definition list, or null when the item has no facts; the environment is a link. */
export function factList(item: FeedbackItem, post: PostMessage): HTMLElement | null {
  const facts = factTexts(item);
  if (facts.length === 0) return null;
  const list = element('dl', 'facts');
  for (const [caption, value] of facts) {
    // Every value comes from the app's user: each is cut to a few lines.
    const shown = element('dd');
    if (caption === 'Environment') {
      const link = nameElement('button', 'link', value, 'lines');
      link.addEventListener('click', () => post({ type: 'openUrl', url: value }));
      shown.append(link);
    } else {
      shown.append(nameElement('div', '', value, 'lines'));
    }
    list.append(element('dt', '', caption), shown);
  }
  return list;
}
