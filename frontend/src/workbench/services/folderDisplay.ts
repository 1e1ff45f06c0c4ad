// The open folder in the window title and at the start of the status bar.
import { el, icon } from '../browser/dom';
import { workbenchParts } from '../browser/layoutParts';
import { manifest } from '../contrib/manifest';
import { runCommand } from './commands';

/** The text after the last "\" or "/". */
export function lastSegment(path: string): string {
  return path.slice(Math.max(path.lastIndexOf('\\'), path.lastIndexOf('/')) + 1);
}

export function showFolder(folder: string | null): void {
  const name = folder ? lastSegment(folder) : '';
  document.title = folder ? `${name} - ${manifest.displayName}` : manifest.displayName;
  const item = el(
    'span.status-item.remote',
    { title: folder ? `Open folder: ${folder}` : 'Open a folder' },
    icon('remote'),
    folder ? ` ${name}` : ' Open Folder',
  );
  item.addEventListener('click', () => runCommand('vscode.openFolder'));
  workbenchParts().statusLeft.replaceChildren(item);
}
