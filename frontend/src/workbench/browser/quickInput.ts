// The one quick-input widget behind quick picks, input boxes and the command palette.
import { parseIconText } from '../base/iconText';
import { highlightRange, matchesAll, queryWords, searchText } from '../base/quickMatch';
import { actionButton } from './actionButton';
import { el, icon, keyCaps } from './dom';

export interface QuickInputItem {
  label: string;
  description?: string;
  /** carried, not shown */
  detail?: string;
  picked?: boolean;
  separator?: boolean;
  icon?: string;
  /** the palette's key text, such as "Ctrl+O" */
  keys?: string;
}

export interface QuickInputButton {
  icon: string;
  tooltip: string;
}

const FOCUS_LOSS_DELAY_MS = 100;
const INPUT_BOX_MESSAGE = "Press 'Enter' to confirm or 'Escape' to cancel";

let shownWidget: QuickInputWidget | undefined;

/** The widget that is shown now, if any. */
export function shownQuickInput(): QuickInputWidget | undefined {
  return shownWidget;
}

/** The label with its icons, each text piece carrying at most one highlight of the query. */
function labelNodes(label: string, words: readonly string[]): Node[] {
  return parseIconText(label).map((piece) => {
    if ('icon' in piece) return icon(piece.icon, { spin: piece.spin });
    const range = highlightRange(piece.text, words);
    if (!range) return document.createTextNode(piece.text);
    const fragment = document.createDocumentFragment();
    fragment.append(
      piece.text.slice(0, range.start),
      el('span.highlight', {}, piece.text.slice(range.start, range.end)),
      piece.text.slice(range.end),
    );
    return fragment;
  });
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
  /** nothing puts the widget in input-box mode */
  items: QuickInputItem[] | undefined = [];
  selected = new Set<QuickInputItem>();
  active = 0;
  shown: QuickInputItem[] = [];

  onAccept: (item: QuickInputItem | undefined) => void = () => {};
  onHide: () => void = () => {};
  onValue: (value: string) => void = () => {};
  onButton: (index: number) => void = () => {};

  private dom:
    | { root: HTMLElement; titleRow: HTMLElement; input: HTMLInputElement; progress: HTMLElement; message: HTMLElement; list: HTMLElement }
    | undefined;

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
    const dom = {
      root: el('div.quick-input-widget'),
      titleRow: el('div.quick-input-title'),
      input,
      progress: el('div.quick-input-progress'),
      message: el('div.quick-input-message'),
      list: el('div.quick-input-list', { role: 'listbox' }),
    };
    dom.root.append(dom.titleRow, el('div.quick-input-header', {}, input), dom.progress, dom.message, dom.list);
    // Presses inside the widget leave the focus in the input.
    dom.root.addEventListener('mousedown', (event) => {
      if (event.target !== input) event.preventDefault();
    });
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

  private onKey(event: KeyboardEvent): void {
    if (event.key === 'Escape') {
      event.preventDefault();
      this.hide();
    } else if (event.key === 'Enter') {
      event.preventDefault();
      this.accept();
    } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      const count = this.shown.length;
      if (!count) return;
      this.active = (this.active + (event.key === 'ArrowDown' ? 1 : -1) + count) % count;
      this.draw();
    } else if (event.key === ' ' && event.ctrlKey && this.canPickMany) {
      event.preventDefault();
      this.toggle(this.shown[this.active]);
      this.draw();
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

    dom.list.replaceChildren();
    if (!this.items) return;

    const words = queryWords(this.value);
    const rows: Array<{ item: QuickInputItem; separator: QuickInputItem | undefined }> = [];
    let heldBack: QuickInputItem | undefined;
    for (const item of this.items) {
      if (item.separator) {
        heldBack = item;
        continue;
      }
      if (words.length && !matchesAll(words, searchText(item.label, item.description, this.matchOnDescription))) continue;
      rows.push({ item, separator: heldBack });
      heldBack = undefined;
    }
    this.shown = rows.map((row) => row.item);
    this.active = Math.max(0, Math.min(this.active, this.shown.length - 1));

    rows.forEach(({ item, separator }, index) => dom.list.append(this.row(item, separator, index, words)));
    if (!rows.length && !this.busy) dom.list.append(el('div.quick-input-empty', {}, 'No matching results'));
    dom.list.querySelector<HTMLElement>('[aria-selected="true"]')?.scrollIntoView?.({ block: 'nearest' });
  }

  private row(item: QuickInputItem, separator: QuickInputItem | undefined, index: number, words: readonly string[]): HTMLElement {
    const row = el('div.quick-input-row', { role: 'option', 'aria-selected': String(index === this.active) });
    if (this.canPickMany) {
      const box = el('input', { type: 'checkbox', tabindex: '-1' });
      box.checked = this.selected.has(item);
      row.append(box);
    }
    const label = el('span.label');
    if (item.icon) label.append(icon(item.icon), ' ');
    label.append(...labelNodes(item.label, words));
    row.append(label);
    if (item.description) row.append(el('span.description', {}, item.description));
    if (separator) {
      row.classList.add('first-of-group');
      if (separator.label) row.append(el('span.separator-label', {}, separator.label));
    }
    if (item.keys) row.append(el('span.keys', {}, ...keyCaps(item.keys)));

    row.addEventListener('mousedown', (event) => event.preventDefault());
    row.addEventListener('click', (event) => {
      if (this.canPickMany) event.preventDefault();
      this.active = index;
      if (this.canPickMany) {
        this.toggle(item);
        this.draw();
      } else {
        this.accept();
      }
    });
    return row;
  }
}
