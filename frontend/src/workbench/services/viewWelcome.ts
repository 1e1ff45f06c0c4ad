// The welcome content of an empty tree view, from the manifest's `viewsWelcome`: a line that is one
// command link alone is a button, other lines are paragraphs whose links run commands or open
// addresses.
import { evaluateWhen } from '../base/when';
import { el } from '../browser/dom';
import { manifest } from '../contrib/manifest';
import { runCommand } from './commands';
import { contextKeys } from './contextKeys';

const LINK = /\[([^\]]*)\]\(([^)]*)\)/g;
const BUTTON_LINE = /^\[([^\]]*)\]\(command:([^)]*)\)$/;
const COMMAND = 'command:';

function follow(target: string): void {
  if (target.startsWith(COMMAND)) runCommand(target.slice(COMMAND.length));
  else runCommand('vscode.open', target);
}

function link(text: string, target: string): HTMLElement {
  // No href: a link never navigates the page; it runs its command.
  const anchor = el('a', { role: 'link', tabindex: '0', title: target }, text);
  anchor.addEventListener('click', (event) => {
    event.preventDefault();
    follow(target);
  });
  anchor.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    follow(target);
  });
  return anchor;
}

function paragraph(line: string): HTMLElement {
  const p = el('p');
  let last = 0;
  for (const match of line.matchAll(LINK)) {
    const start = match.index ?? 0;
    if (start > last) p.append(line.slice(last, start));
    p.append(link(match[1], match[2]));
    last = start + match[0].length;
  }
  if (last < line.length) p.append(line.slice(last));
  return p;
}

function lineElement(line: string): HTMLElement {
  const button = BUTTON_LINE.exec(line.trim());
  if (!button) return paragraph(line);
  const element = el('button.button.wide', { type: 'button' }, button[1]);
  element.addEventListener('click', () => runCommand(button[2]));
  return element;
}

/** The `div.welcome` of a view, for the context keys as they are now. */
export function welcomeContent(viewId: string): HTMLElement {
  const welcome = el('div.welcome');
  const keys = contextKeys.snapshot();
  for (const entry of manifest.contributes.viewsWelcome) {
    if (entry.view !== viewId || !evaluateWhen(entry.when, keys)) continue;
    for (const line of entry.contents.split('\n')) welcome.append(lineElement(line));
  }
  return welcome;
}

/** The `div.welcome` that stands for a failed read: one paragraph with the message. */
export function failureContent(message: string): HTMLElement {
  return el('div.welcome', {}, el('p', {}, message));
}
