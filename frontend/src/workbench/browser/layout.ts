// Builds the workbench page: activity bar, side bar, sash, editor area, status bar, overlay and
// notifications area, in that order in the body.
import { manifest } from '../contrib/manifest';
import { el, icon, keyCaps } from './dom';
import { EditorArea } from './editors';
import { setWorkbenchParts, workbenchParts, type WorkbenchParts } from './layoutParts';
import { installSash, restoreSidebarWidth } from './sash';

const WATERMARK_KEYS: ReadonlyArray<readonly [string, string]> = [
  ['Show All Commands', 'Ctrl+Shift+P'],
  ['Search App Explorer', 'Ctrl+T'],
  ['Open Folder', 'Ctrl+O'],
  ['Open Settings', 'Ctrl+,'],
];

function containerButton(): { button: HTMLButtonElement; badge: HTMLSpanElement } {
  const container = manifest.contributes.viewsContainers.activitybar[0];
  const picture = el('span.activity-icon');
  picture.style.setProperty('mask-image', `url("${container.icon}")`);
  picture.style.setProperty('-webkit-mask-image', `url("${container.icon}")`);
  const badge = el('span.badge');
  badge.hidden = true;
  const button = el('button.activity.active', { type: 'button', title: container.title, 'aria-label': container.title }, picture, badge);
  return { button, badge };
}

function watermark(): HTMLDivElement {
  const list = el('dl');
  for (const [label, keys] of WATERMARK_KEYS) list.append(el('dt', {}, label), el('dd', {}, ...keyCaps(keys)));
  return el('div#watermark', {}, el('div.letterpress'), list);
}

export function buildLayout(storage: Storage = window.localStorage): WorkbenchParts {
  const container = manifest.contributes.viewsContainers.activitybar[0];
  const { button: containerActivity, badge } = containerButton();
  const manageButton = el('button.activity', { type: 'button', title: 'Manage', 'aria-label': 'Manage' }, icon('settings-gear'));
  const activitybar = el('nav#activitybar', {}, el('div.activities', {}, containerActivity), el('div.activities', {}, manageButton));

  const views = el('div#views');
  const sidebar = el('aside#sidebar', {}, el('header.sidebar-title', {}, el('h2', {}, container.title)), views);
  const sash = el('div#sash', { role: 'separator', 'aria-orientation': 'vertical' });

  const tabs = el('div#tabs', { role: 'tablist' });
  const mark = watermark();
  const editorContent = el('div#editor-content', {}, mark);
  const editor = el('main#editor', {}, tabs, editorContent);

  const statusLeft = el('div.status-left');
  const statusMessage = el('span.status-item.status-message');
  const bell = el('span.status-item', { title: `${manifest.displayName} ${manifest.version}` }, icon('bell'));
  const statusbar = el('footer#statusbar', {}, statusLeft, statusMessage, el('div.status-right', {}, bell));

  const overlay = el('div#overlay');
  overlay.hidden = true;
  const notifications = el('div#notifications');

  document.body.prepend(el('div#workbench', {}, activitybar, sidebar, sash, editor), statusbar, overlay, notifications);

  restoreSidebarWidth(sidebar, storage);
  installSash(sash, sidebar, storage);

  const layout: WorkbenchParts = {
    activityBadge: badge,
    manageButton,
    sidebar,
    views,
    tabs,
    editorContent,
    watermark: mark,
    statusLeft,
    statusMessage,
    overlay,
    notifications,
    editors: new EditorArea(tabs, editorContent, mark),
  };
  setWorkbenchParts(layout);
  return layout;
}

/** The activity badge shows the sum of the tree views' badges; it is hidden while that is 0. */
export function setActivityBadge(total: number): void {
  const badge = workbenchParts().activityBadge;
  badge.textContent = String(total);
  badge.hidden = !total;
}
