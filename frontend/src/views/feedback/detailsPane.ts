// The details of the selected item: its title and badges, the status form, the actions, the
// user's text, the screenshot and attachments once the item is fetched, the facts, and the last
// failure for it. Drawn again as a whole; it is one item.
import { itemTitle, screenshotFile, type FeedbackItem } from '../../common/feedbackItem';
import { element, nameElement } from '../shared/dom';
import type { PostMessage } from '../shared/viewApi';
import { itemBadges } from './badges';
import { factList } from './facts';
import { textOf } from './filters';
import { fileName, itemId } from './items';
import { statusForm } from './statusForm';

/** An item as the panel fetched it, with its files, and the address of its screenshot. */
export interface FetchedItem {
  readonly item: FeedbackItem;
  readonly screenshot: string | null;
}

export interface DetailsModel {
  /** The list's item with the fetched one laid over it. */
  readonly item: FeedbackItem;
  readonly inList: boolean;
  readonly fetched: FetchedItem | undefined;
  readonly error: string | undefined;
  /** Every item of the list, for the statuses to offer. */
  readonly items: readonly FeedbackItem[];
}

export interface DetailsActions {
  readonly post: PostMessage;
  close(): void;
  setStatus(status: string): void;
}

function button(text: string, title: string, click: () => void): HTMLButtonElement {
  const made = element('button', '', text);
  made.title = title;
  made.addEventListener('click', click);
  return made;
}

function actions(item: FeedbackItem, uuid: string, post: PostMessage): HTMLElement {
  const row = element('div', 'actions');
  const page = textOf(item.page);
  if (page !== '') {
    const open = button(`Open ${page}`, 'Open the page it was sent from', () => post({ type: 'openPage', page }));
    if (item.pageFound === false) {
      open.disabled = true;
      open.title = `The project has no page ${page}; it may have been renamed or removed.`;
    }
    row.append(open);
  }
  row.append(button('Copy fix prompt', 'Copy a prompt for Claude Code to act on this feedback', () => post({ type: 'copyPrompt', uuid })));
  const storyUrl = textOf(item.storyUrl);
  if (storyUrl !== '') row.append(button('Open story', textOf(item.storyId), () => post({ type: 'openUrl', url: storyUrl })));
  return row;
}

function files(fetched: FetchedItem, post: PostMessage): HTMLElement[] {
  const shot = screenshotFile(fetched.item);
  const parts: HTMLElement[] = [];
  if (fetched.screenshot && shot) {
    const figure = element('figure', 'screenshot');
    const image = element('img');
    image.alt = 'Screenshot that came with the feedback';
    image.title = 'Open the screenshot';
    image.src = fetched.screenshot;
    image.addEventListener('click', () => post({ type: 'openFile', path: shot }));
    figure.append(image);
    parts.push(element('h3', '', 'Screenshot'), figure);
  }
  const others = (Array.isArray(fetched.item.files) ? fetched.item.files : []).filter((file) => typeof file === 'string' && file !== shot);
  if (others.length > 0) {
    const list = element('ul', 'attachments');
    for (const path of others) {
      const link = element('button', 'link', fileName(path));
      link.title = path;
      link.addEventListener('click', () => post({ type: 'openFile', path }));
      const entry = element('li');
      entry.append(link);
      list.append(entry);
    }
    parts.push(element('h3', '', 'Attachments'), list);
  }
  return parts;
}

export function drawDetails(pane: HTMLElement, model: DetailsModel, act: DetailsActions): void {
  const { item, fetched, error } = model;
  const uuid = itemId(item) ?? '';
  const close = button('×', 'Close', () => act.close());
  close.className = 'close';
  const parts: HTMLElement[] = [close];
  if (!model.inList) parts.push(element('p', 'dim', 'This item is not in the list.'));
  if (model.inList || fetched) {
    parts.push(nameElement('h2', '', itemTitle(item), 'lines'));
    const badges = itemBadges(item);
    if (badges.length > 0) {
      const row = element('div', 'badges');
      row.append(...badges);
      parts.push(row);
    }
    parts.push(statusForm(model.items, item, (status) => act.setStatus(status)), actions(item, uuid, act.post));
    const description = textOf(item.description).trim();
    if (description !== '') parts.push(element('h3', '', 'Description'), element('div', 'description', description));
  }
  if (fetched) parts.push(...files(fetched, act.post));
  else if (error === undefined) parts.push(element('p', 'dim', 'Reading the item and its screenshot…'));
  if (model.inList || fetched) {
    const facts = factList(item, act.post);
    if (facts) parts.push(element('h3', '', 'Details'), facts);
  }
  if (error !== undefined) parts.push(element('p', 'error-text', error));
  const scroll = pane.scrollTop;
  pane.replaceChildren(...parts);
  pane.scrollTop = scroll;
}
