// Quick picks of the extension interface: `showQuickPick` and `createQuickPick`.
import type { CancellationToken } from '../base/cancellation';
import { ThemeIcon } from '../base/themables';
import { QuickInputWidget, type QuickInputItem } from '../browser/quickInput';
import { QuickInputOwner } from './quickInputOwner';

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

/** What the extension hands a quick pick: texts or item records. */
export type QuickPickEntry = string | QuickPickItem;

/** Widget items for the given items, and the way back from a widget item to its given item. */
function toWidgetItems<T extends QuickPickEntry>(given: readonly T[]): { items: QuickInputItem[]; origin: Map<QuickInputItem, T> } {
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

export function showQuickPick<T extends QuickPickEntry>(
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

/** A quick pick that its owner drives; it stays shown after accepting until the owner hides it. */
export class QuickPick<T extends QuickPickEntry = QuickPickItem> extends QuickInputOwner {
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

export function createQuickPick<T extends QuickPickEntry = QuickPickItem>(): QuickPick<T> {
  return new QuickPick<T>();
}
