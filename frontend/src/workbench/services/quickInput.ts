// Quick picks and input boxes of the extension interface, built on the one quick-input widget.
import type { CancellationToken } from '../base/cancellation';
import { EventEmitter } from '../base/event';
import { ThemeIcon } from '../base/themables';
import { QuickInputWidget, type QuickInputItem } from '../browser/quickInput';

/** VS Code's separator kind of a quick-pick item. */
export const QuickPickItemKind = { Separator: -1, Default: 0 } as const;

export interface QuickPickItem {
  label: string;
  description?: string;
  detail?: string;
  picked?: boolean;
  kind?: number;
  iconPath?: unknown;
}

export interface QuickPickOptions {
  placeHolder?: string;
  title?: string;
  canPickMany?: boolean;
  matchOnDescription?: boolean;
}

export interface InputBoxOptions {
  title?: string;
  prompt?: string;
  placeHolder?: string;
  value?: string;
  password?: boolean;
  validateInput?(value: string): unknown;
}

export interface QuickInputButtonRecord {
  iconPath: unknown;
  tooltip?: string;
}

type Given = string | QuickPickItem;

/** Widget items for the given items, and the way back from a widget item to its given item. */
function toWidgetItems<T extends Given>(given: readonly T[]): { items: QuickInputItem[]; origin: Map<QuickInputItem, T> } {
  const origin = new Map<QuickInputItem, T>();
  const items = given.map((entry) => {
    const item: QuickInputItem =
      typeof entry === 'string'
        ? { label: entry }
        : {
            label: String(entry.label),
            description: entry.description,
            detail: entry.detail,
            picked: entry.picked,
            separator: entry.kind === QuickPickItemKind.Separator,
            icon: entry.iconPath instanceof ThemeIcon ? entry.iconPath.id : undefined,
          };
    origin.set(item, entry);
    return item;
  });
  return { items, origin };
}

export function showQuickPick<T extends Given>(
  items: readonly T[] | PromiseLike<readonly T[]>,
  options: QuickPickOptions = {},
  token?: CancellationToken,
): Promise<T | T[] | undefined> {
  if (token?.isCancellationRequested) return Promise.resolve(undefined);
  const widget = new QuickInputWidget();
  widget.placeholder = options.placeHolder ?? '';
  widget.title = options.title ?? '';
  widget.canPickMany = options.canPickMany ?? false;
  widget.matchOnDescription = options.matchOnDescription ?? false;
  widget.items = [];
  widget.busy = true;

  let given: readonly T[] = [];
  let origin = new Map<QuickInputItem, T>();
  return new Promise((resolve) => {
    let settled = false;
    const cancellation = token?.onCancellationRequested(() => settle(undefined));
    const settle = (value: T | T[] | undefined): void => {
      if (settled) return;
      settled = true;
      cancellation?.dispose();
      resolve(value);
      widget.hide();
    };
    widget.onHide = () => settle(undefined);
    widget.onAccept = (item) => {
      if (widget.canPickMany) {
        const chosen = widget.items ?? [];
        settle(given.filter((_entry, index) => widget.selected.has(chosen[index])));
      } else if (item) {
        settle(origin.get(item));
      }
    };
    widget.show();
    Promise.resolve(items).then(
      (list) => {
        if (settled) return;
        given = [...list];
        const converted = toWidgetItems(given);
        origin = converted.origin;
        widget.items = converted.items;
        widget.selected = new Set(converted.items.filter((item) => item.picked));
        widget.busy = false;
        widget.update();
      },
      // The widget stays busy and empty until the user cancels it.
      (error: unknown) => console.error(error),
    );
  });
}

/** What quick picks and input boxes share: the widget, its common fields and events. */
abstract class QuickInputOwner {
  protected readonly widget = new QuickInputWidget();
  protected readonly accepted = new EventEmitter<void>();
  private readonly hidden = new EventEmitter<void>();
  private readonly changedValue = new EventEmitter<string>();

  readonly onDidAccept = this.accepted.event;
  readonly onDidHide = this.hidden.event;
  readonly onDidChangeValue = this.changedValue.event;

  constructor() {
    this.widget.onHide = () => this.hidden.fire();
    this.widget.onValue = (value) => this.changedValue.fire(value);
  }

  /** Setting a field of a shown widget redraws it at once. */
  protected set<K extends keyof QuickInputWidget>(field: K, value: QuickInputWidget[K]): void {
    this.widget[field] = value;
    this.widget.update();
  }

  get value(): string {
    return this.widget.value;
  }
  set value(value: string) {
    this.set('value', value ?? '');
  }
  get title(): string {
    return this.widget.title;
  }
  set title(value: string) {
    this.set('title', value ?? '');
  }
  get placeholder(): string {
    return this.widget.placeholder;
  }
  set placeholder(value: string) {
    this.set('placeholder', value ?? '');
  }
  get busy(): boolean {
    return this.widget.busy;
  }
  set busy(value: boolean) {
    this.set('busy', !!value);
  }

  show(): void {
    this.widget.show();
  }
  hide(): void {
    this.widget.hide();
  }
  dispose(): void {
    this.widget.hide();
  }
}

/** A quick pick that its owner drives; it stays shown after accepting until the owner hides it. */
export class QuickPick<T extends Given = QuickPickItem> extends QuickInputOwner {
  private given: T[] = [];
  private origin = new Map<QuickInputItem, T>();
  private selected: T[] = [];
  readonly activeItems: readonly T[] = [];

  constructor() {
    super();
    this.widget.onAccept = (item) => {
      const entry = item && this.origin.get(item);
      this.selected = entry === undefined ? [] : [entry];
      this.accepted.fire();
    };
  }

  get matchOnDescription(): boolean {
    return this.widget.matchOnDescription;
  }
  set matchOnDescription(value: boolean) {
    this.set('matchOnDescription', !!value);
  }
  get items(): readonly T[] {
    return this.given;
  }
  set items(value: readonly T[]) {
    this.given = [...value];
    const { items, origin } = toWidgetItems(this.given);
    this.origin = origin;
    this.set('items', items);
  }
  get selectedItems(): readonly T[] {
    return this.selected;
  }
}

export function createQuickPick<T extends Given = QuickPickItem>(): QuickPick<T> {
  return new QuickPick<T>();
}

function buttonIcon(iconPath: unknown): string {
  return iconPath instanceof ThemeIcon ? iconPath.id : 'circle';
}

/** An input box that its owner drives; Enter fires `onDidAccept` and the box stays shown. */
export class InputBox extends QuickInputOwner {
  private buttonRecords: readonly QuickInputButtonRecord[] = [];
  private readonly triggered = new EventEmitter<QuickInputButtonRecord>();

  readonly onDidTriggerButton = this.triggered.event;
  /** accepted, without effect */
  ignoreFocusOut = false;

  constructor() {
    super();
    this.widget.items = undefined;
    this.widget.onAccept = () => this.accepted.fire();
    this.widget.onButton = (index) => {
      const record = this.buttonRecords[index];
      if (record) this.triggered.fire(record);
    };
  }

  get prompt(): string {
    return this.widget.prompt;
  }
  set prompt(value: string) {
    this.set('prompt', value ?? '');
  }
  get password(): boolean {
    return this.widget.password;
  }
  set password(value: boolean) {
    this.set('password', !!value);
  }
  get validationMessage(): string {
    return this.widget.validationMessage;
  }
  set validationMessage(value: string | undefined) {
    this.set('validationMessage', value ?? '');
  }
  get buttons(): readonly QuickInputButtonRecord[] {
    return this.buttonRecords;
  }
  set buttons(value: readonly QuickInputButtonRecord[]) {
    this.buttonRecords = [...(value ?? [])];
    this.set(
      'buttons',
      this.buttonRecords.map((record) => ({ icon: buttonIcon(record.iconPath), tooltip: record.tooltip ?? '' })),
    );
  }
}

export function createInputBox(): InputBox {
  return new InputBox();
}

/** A validation result as the message to show; nothing (and an empty text) means valid. */
function validationText(result: unknown): string {
  if (result === undefined || result === null) return '';
  if (typeof result === 'object' && typeof (result as { message?: unknown }).message === 'string') {
    return (result as { message: string }).message;
  }
  return String(result);
}

export function showInputBox(options: InputBoxOptions = {}): Promise<string | undefined> {
  const box = new InputBox();
  box.title = options.title ?? '';
  box.prompt = options.prompt ?? '';
  box.placeholder = options.placeHolder ?? '';
  box.value = options.value ?? '';
  box.password = options.password ?? false;

  return new Promise((resolve) => {
    let settled = false;
    let latest = 0;
    // Only the newest validation shows, whatever order slow answers come back in. A failing
    // `validateInput` leaves the box as it was.
    const validate = async (text: string): Promise<string | undefined> => {
      const run = ++latest;
      try {
        const message = options.validateInput ? validationText(await options.validateInput(text)) : '';
        if (run !== latest || settled) return undefined;
        box.validationMessage = message;
        return message;
      } catch (error) {
        console.error(error);
        return undefined;
      }
    };
    box.onDidChangeValue((text) => void validate(text));
    box.onDidAccept(async () => {
      const text = box.value;
      const message = await validate(text);
      if (message === '' && !settled) {
        settled = true;
        resolve(text);
        box.hide();
      }
    });
    box.onDidHide(() => {
      if (settled) return;
      settled = true;
      resolve(undefined);
    });
    box.show();
    void validate(box.value);
  });
}
