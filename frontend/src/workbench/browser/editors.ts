// The editor area: editors in tab order, the one active editor, and the listeners told of changes.
import { callEach } from '../base/event';
import { actionButton } from './actionButton';
import { ContextMenu } from './contextMenu';
import { el, icon } from './dom';

export type ActiveEditorListener = (active: EditorTab | undefined) => void;

export class EditorTab {
  readonly pane: HTMLDivElement;
  readonly tab: HTMLDivElement;
  private readonly label: HTMLSpanElement;
  private tooltipText: string | undefined;
  private isClosed = false;

  constructor(
    private readonly area: EditorArea,
    title: string,
    iconName: string,
    private readonly onClosed: () => void,
  ) {
    this.label = el('span.tab-label');
    const close = actionButton('close', 'Close (Ctrl+W)', () => this.close());
    close.classList.add('tab-close');
    // A press on the close action neither reveals nor (middle button) closes twice.
    close.addEventListener('mousedown', (event) => event.stopPropagation());
    this.tab = el('div.tab', { role: 'tab', tabindex: '0', 'aria-selected': 'false' }, el('span.tab-icon', {}, icon(iconName)), this.label, close);
    this.pane = el('div.editor-pane');
    this.shown = false;
    this.title = title;

    this.tab.addEventListener('mousedown', (event) => {
      if (event.button === 1) {
        event.preventDefault();
        this.close();
      } else if (event.button === 0) {
        this.reveal();
      }
    });
    this.tab.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        this.reveal();
      }
    });
    this.tab.addEventListener('contextmenu', (event) => {
      event.preventDefault();
      ContextMenu.show(event.clientX, event.clientY, [
        [
          { label: 'Close', keys: 'Ctrl+W', run: () => this.close() },
          { label: 'Close Others', run: () => this.area.closeAll(this) },
          { label: 'Close All', run: () => this.area.closeAll() },
        ],
      ]);
    });
  }

  get title(): string {
    return this.label.textContent ?? '';
  }

  /** Sets the label, and the tooltip too while nobody has set one. */
  set title(value: string) {
    this.label.textContent = value;
    if (this.tooltipText === undefined) this.tooltip = value;
  }

  get tooltip(): string {
    return this.tooltipText ?? '';
  }

  set tooltip(value: string) {
    this.tooltipText = value;
    this.tab.title = value;
  }

  /**
   * Whether the pane shows. A pane that does not still takes its place and size (a view laid out
   * while its tab is in the background measures its real box), but is invisible, inert, out of
   * the tab order and out of the accessibility tree.
   */
  get shown(): boolean {
    return !this.pane.classList.contains('inactive');
  }

  set shown(value: boolean) {
    this.pane.classList.toggle('inactive', !value);
    this.pane.toggleAttribute('inert', !value);
  }

  get closed(): boolean {
    return this.isClosed;
  }

  get active(): boolean {
    return this.area.activeEditor === this;
  }

  reveal(): void {
    this.area.reveal(this);
  }

  close(): void {
    if (this.isClosed) return;
    this.isClosed = true;
    this.area.remove(this);
    this.onClosed();
  }
}

export class EditorArea {
  private readonly open: EditorTab[] = [];
  private readonly keyed = new Map<string, EditorTab>();
  private readonly listeners: ActiveEditorListener[] = [];
  private active: EditorTab | undefined;

  constructor(
    private readonly tabs: HTMLElement,
    private readonly content: HTMLElement,
    private readonly watermark: HTMLElement,
  ) {
    tabs.hidden = true;
  }

  get editors(): readonly EditorTab[] {
    return [...this.open];
  }

  get activeEditor(): EditorTab | undefined {
    return this.active;
  }

  /** A new editor at the end of the strip, revealed. `onClosed` runs once it has been closed. */
  openEditor(title: string, iconName: string, onClosed: () => void = () => {}): EditorTab {
    const editor = new EditorTab(this, title, iconName, onClosed);
    this.open.push(editor);
    this.tabs.append(editor.tab);
    this.content.append(editor.pane);
    this.tabs.hidden = false;
    editor.reveal();
    return editor;
  }

  /** Reveals the editor of the key if it is open; otherwise opens one and lets `fill` fill its pane. */
  openOnce(key: string, title: string, iconName: string, fill: (pane: HTMLElement, editor: EditorTab) => void): EditorTab {
    const existing = this.keyed.get(key);
    if (existing) {
      existing.reveal();
      return existing;
    }
    const editor = this.openEditor(title, iconName, () => this.keyed.delete(key));
    this.keyed.set(key, editor);
    fill(editor.pane, editor);
    return editor;
  }

  /** Calls the listener after every change of the active editor; the function returned removes it. */
  onDidChangeActiveEditor(listener: ActiveEditorListener): () => void {
    this.listeners.push(listener);
    return () => {
      const index = this.listeners.indexOf(listener);
      if (index >= 0) this.listeners.splice(index, 1);
    };
  }

  closeActiveEditor(): void {
    this.active?.close();
  }

  nextEditor(): void {
    this.step(1);
  }

  previousEditor(): void {
    this.step(-1);
  }

  /** Closes every editor but `except`, in tab order. */
  closeAll(except?: EditorTab): void {
    for (const editor of this.editors) if (editor !== except) editor.close();
  }

  reveal(editor: EditorTab): void {
    if (editor.closed || this.active === editor) return;
    for (const other of this.open) {
      const isIt = other === editor;
      other.shown = isIt;
      other.tab.classList.toggle('active', isIt);
      other.tab.setAttribute('aria-selected', String(isIt));
    }
    this.active = editor;
    this.watermark.hidden = true;
    editor.tab.scrollIntoView?.({ block: 'nearest', inline: 'nearest' });
    callEach(this.listeners, editor);
  }

  /** Takes a closed editor out; the neighbour at its place (or the new last one) becomes active. */
  remove(editor: EditorTab): void {
    const position = this.open.indexOf(editor);
    if (position < 0) return;
    this.open.splice(position, 1);
    editor.tab.remove();
    editor.pane.remove();
    this.tabs.hidden = this.open.length === 0;
    if (this.active !== editor) return;
    this.active = undefined;
    const next = this.open[position] ?? this.open[this.open.length - 1];
    if (next) {
      next.reveal();
    } else {
      this.watermark.hidden = false;
      callEach(this.listeners, undefined);
    }
  }

  private step(by: number): void {
    const count = this.open.length;
    if (!count) return;
    const from = this.active ? this.open.indexOf(this.active) : 0;
    this.open[(((from + by) % count) + count) % count].reveal();
  }
}
