// The one quick-input widget behind quick picks, input boxes and the command palette. Matching
// and highlighting work on the items, off the DOM; the list draws only the rows in view, so a
// keystroke costs the same with ten items or ten thousand.
import { QuickFilter, queryWords } from '../base/quickMatch';
import { actionButton } from './actionButton';
import { el } from './dom';
import { createRow, fillRow, rowId, type QuickInputItem } from './quickInputRow';
import { VirtualList } from './virtualList';

export type { QuickInputItem } from './quickInputRow';

export interface QuickInputButton {
  icon: string;
  tooltip: string;
}

const FOCUS_LOSS_DELAY_MS = 100;
const INPUT_BOX_MESSAGE = "Press 'Enter' to confirm or 'Escape' to cancel";
/** As tall as a row and the list's max-height in workbench.css. */
const ROW_HEIGHT_PX = 22;
const LIST_HEIGHT_PX = 440;
const OVERSCAN_ROWS = 3;

let shownWidget: QuickInputWidget | undefined;

/** The widget that is shown now, if any. */
export function shownQuickInput(): QuickInputWidget | undefined {
  return shownWidget;
}

export class QuickInputWidget {
  title = '';
  placeholder = '';
  prompt = '';
  value = '';
  password = false;
  busy = false;
  canPickMany = false;
  matchOnDescription = false;
  validationMessage = '';
  buttons: QuickInputButton[] = [];
  /** nothing puts the widget in input-box mode; a change is a new list of new items, as drawing keeps what it made for the old ones */
  items: QuickInputItem[] | undefined = [];
  selected = new Set<QuickInputItem>();
  active = 0;
  shown: QuickInputItem[] = [];

  onAccept: (item: QuickInputItem | undefined) => void = () => {};
  onHide: () => void = () => {};
  onValue: (value: string) => void = () => {};
  onButton: (index: number) => void = () => {};

  private dom:
    | {
        root: HTMLElement;
        titleRow: HTMLElement;
        input: HTMLInputElement;
        progress: HTMLElement;
        message: HTMLElement;
        list: VirtualList;
        empty: HTMLElement;
      }
    | undefined;
  /** The separators drawn before some of the shown items, by position. */
  private separators: ReadonlyMap<number, QuickInputItem> = new Map();
  private words: string[] = [];
  private filter: QuickFilter<QuickInputItem> | undefined;

  get isShown(): boolean {
    return shownWidget === this;
  }

  show(): void {
    if (this.isShown) {
      this.update();
      return;
    }
    shownWidget?.hide();
    shownWidget = this;

    const input = el('input.quick-input-box', { spellcheck: 'false', 'aria-label': 'Type to narrow down results.' });
    input.type = this.password ? 'password' : 'text';
    input.value = this.value;
    const listElement = el('div.quick-input-list', { role: 'listbox' });
    const list = new VirtualList(listElement, {
      spacerClass: 'quick-input-rows',
      createRow,
      render: (row, index) => this.fill(row, index),
      rowHeight: ROW_HEIGHT_PX,
      viewportHeight: LIST_HEIGHT_PX,
      overscan: OVERSCAN_ROWS,
    });
    const dom = {
      root: el('div.quick-input-widget'),
      titleRow: el('div.quick-input-title'),
      input,
      progress: el('div.quick-input-progress'),
      message: el('div.quick-input-message'),
      list,
      empty: el('div.quick-input-empty', {}, 'No matching results'),
    };
    dom.root.append(dom.titleRow, el('div.quick-input-header', {}, input), dom.progress, dom.message, listElement);
    // Presses inside the widget leave the focus in the input.
    dom.root.addEventListener('mousedown', (event) => {
      if (event.target !== input) event.preventDefault();
    });
    listElement.addEventListener('click', (event) => this.onRowClick(event));
    input.addEventListener('input', () => {
      this.value = input.value;
      this.active = 0;
      this.onValue(this.value);
      this.draw();
    });
    input.addEventListener('keydown', (event) => this.onKey(event));
    input.addEventListener('blur', () => {
      setTimeout(() => {
        if (this.dom === dom && !dom.root.contains(document.activeElement) && document.hasFocus()) this.hide();
      }, FOCUS_LOSS_DELAY_MS);
    });
    this.dom = dom;
    document.body.append(dom.root);
    this.draw();
    input.focus();
    input.select();
  }

  hide(): void {
    if (!this.isShown) return;
    shownWidget = undefined;
    this.dom?.root.remove();
    this.dom = undefined;
    this.onHide();
  }

  /** Redraws a shown widget from its fields. */
  update(): void {
    const dom = this.dom;
    if (!this.isShown || !dom) return;
    if (dom.input.value !== this.value) dom.input.value = this.value;
    dom.input.type = this.password ? 'password' : 'text';
    this.draw();
  }

  private accept(): void {
    this.onAccept(this.items ? this.shown[this.active] : undefined);
  }

  private toggle(item: QuickInputItem | undefined): void {
    if (!item) return;
    if (this.selected.has(item)) this.selected.delete(item);
    else this.selected.add(item);
  }

  /** Makes the row at `position` active, within the shown rows, and brings it into view. */
  private moveTo(position: number): void {
    this.active = position;
    this.drawRows();
  }

  private onKey(event: KeyboardEvent): void {
    const count = this.shown.length;
    if (event.key === 'Escape') {
      event.preventDefault();
      this.hide();
    } else if (event.key === 'Enter') {
      event.preventDefault();
      this.accept();
    } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      if (count) this.moveTo((this.active + (event.key === 'ArrowDown' ? 1 : -1) + count) % count);
    } else if (event.key === 'PageDown' || event.key === 'PageUp') {
      // A page at a time, stopping at the ends rather than wrapping, as in VS Code's list.
      event.preventDefault();
      const page = (this.dom?.list.pageSize ?? 1) - 1 || 1;
      if (count) this.moveTo(Math.max(0, Math.min(count - 1, this.active + (event.key === 'PageDown' ? page : -page))));
    } else if (event.key === ' ' && event.ctrlKey && this.canPickMany) {
      event.preventDefault();
      this.toggle(this.shown[this.active]);
      this.drawRows();
    }
  }

  private onRowClick(event: MouseEvent): void {
    const row = (event.target as Element | null)?.closest('.quick-input-row');
    const index = row ? this.dom?.list.indexOf(row) : undefined;
    if (index === undefined) return;
    if (this.canPickMany) event.preventDefault();
    this.active = index;
    if (this.canPickMany) {
      this.toggle(this.shown[index]);
      this.drawRows();
    } else {
      this.accept();
    }
  }

  private drawTitle(titleRow: HTMLElement): void {
    titleRow.replaceChildren();
    titleRow.hidden = !this.title && this.buttons.length === 0;
    if (titleRow.hidden) return;
    const actions = el('span.actions');
    this.buttons.forEach((button, index) => actions.append(actionButton(button.icon, button.tooltip, () => this.onButton(index))));
    titleRow.append(el('span.title', {}, this.title), actions);
  }

  private messageText(): string {
    if (this.validationMessage) return this.validationMessage;
    if (!this.items) return this.prompt || INPUT_BOX_MESSAGE;
    return '';
  }

  /** The filter for the current items, made again only when they or the matching change. */
  private currentFilter(items: QuickInputItem[]): QuickFilter<QuickInputItem> {
    if (this.filter?.items !== items || this.filter.matchOnDescription !== this.matchOnDescription) {
      this.filter = new QuickFilter(items, this.matchOnDescription);
    }
    return this.filter;
  }

  private draw(): void {
    const dom = this.dom;
    if (!dom) return;
    this.drawTitle(dom.titleRow);
    dom.input.placeholder = this.placeholder;
    dom.progress.classList.toggle('busy', this.busy);
    const message = this.messageText();
    dom.message.textContent = message;
    dom.message.hidden = !message;
    dom.message.classList.toggle('error', !!this.validationMessage);

    this.words = queryWords(this.value);
    const result = this.items ? this.currentFilter(this.items).filter(this.words) : undefined;
    this.shown = result?.items ?? [];
    this.separators = result?.separators ?? new Map();
    this.active = Math.max(0, Math.min(this.active, this.shown.length - 1));
    dom.list.setCount(this.shown.length);
    const empty = !!this.items && !this.shown.length && !this.busy;
    if (empty) dom.list.element.append(dom.empty);
    else dom.empty.remove();
    this.showActive();
  }

  /** Draws the rows in view again, for a change of the active or chosen items. */
  private drawRows(): void {
    this.dom?.list.refresh();
    this.showActive();
  }

  /** Brings the active row into view and names it to assistive technology. */
  private showActive(): void {
    const dom = this.dom;
    if (!dom) return;
    dom.list.reveal(this.active);
    if (this.shown.length) dom.input.setAttribute('aria-activedescendant', rowId(this.active));
    else dom.input.removeAttribute('aria-activedescendant');
  }

  private fill(row: HTMLElement, index: number): void {
    const item = this.shown[index];
    fillRow(row, {
      item,
      separator: this.separators.get(index),
      index,
      count: this.shown.length,
      active: index === this.active,
      chosen: this.canPickMany ? this.selected.has(item) : undefined,
      words: this.words,
    });
  }
}
