// The elements of the workbench that other pieces put their content into. The layout fills this
// record once it has built the page.
import type { EditorArea } from './editors';

export interface WorkbenchParts {
  readonly activityBadge: HTMLElement;
  readonly manageButton: HTMLButtonElement;
  readonly sidebar: HTMLElement;
  readonly views: HTMLElement;
  readonly tabs: HTMLElement;
  readonly editorContent: HTMLElement;
  readonly watermark: HTMLElement;
  readonly statusLeft: HTMLElement;
  readonly statusMessage: HTMLElement;
  readonly overlay: HTMLElement;
  readonly notifications: HTMLElement;
  readonly editors: EditorArea;
}

let current: WorkbenchParts | undefined;

export function setWorkbenchParts(parts: WorkbenchParts): void {
  current = parts;
}

export function workbenchParts(): WorkbenchParts {
  if (!current) throw new Error('The workbench layout is not built yet.');
  return current;
}
