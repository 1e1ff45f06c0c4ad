// Input boxes of the extension interface: `showInputBox` and `createInputBox`.
import { EventEmitter } from '../base/event';
import { ThemeIcon } from '../base/themables';
import { QuickInputOwner } from './quickInputOwner';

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
