// What quick picks and input boxes share: the one widget, its common fields and events.
import { EventEmitter } from '../base/event';
import { QuickInputWidget } from '../browser/quickInput';

export abstract class QuickInputOwner {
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
