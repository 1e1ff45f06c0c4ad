// Status-bar items that the extension creates.
import { plainTooltip } from '../base/markdown';
import { renderIconText } from '../browser/iconText';
import { addStatusItem } from '../browser/statusBar';
import { runCommand } from './commands';

type CommandRef = string | { command: string; arguments?: unknown[] } | undefined;

export class StatusBarItem {
  private readonly element = addStatusItem();
  private textValue = '';
  private tooltipValue: unknown;
  private commandValue: CommandRef;
  private visible = false;
  /** accepted, without effect */
  backgroundColor: unknown;

  constructor() {
    this.element.addEventListener('click', () => {
      const id = this.commandId();
      if (id) runCommand(id);
    });
  }

  get text(): string {
    return this.textValue;
  }
  set text(value: string) {
    this.textValue = value;
    this.draw();
  }

  get tooltip(): unknown {
    return this.tooltipValue;
  }
  set tooltip(value: unknown) {
    this.tooltipValue = value;
    this.draw();
  }

  get command(): CommandRef {
    return this.commandValue;
  }
  set command(value: CommandRef) {
    this.commandValue = value;
    this.draw();
  }

  show(): void {
    this.visible = true;
    this.draw();
  }

  hide(): void {
    this.visible = false;
    this.draw();
  }

  dispose(): void {
    this.element.remove();
  }

  private commandId(): string | undefined {
    const command = this.commandValue;
    return typeof command === 'string' ? command : command?.command;
  }

  private draw(): void {
    this.element.replaceChildren(...renderIconText(this.textValue));
    const tooltip = plainTooltip(this.tooltipValue);
    if (tooltip === undefined) this.element.removeAttribute('title');
    else this.element.title = tooltip;
    this.element.hidden = !this.visible;
    this.element.classList.toggle('clickable', !!this.commandId());
  }
}

export function createStatusBarItem(): StatusBarItem {
  return new StatusBarItem();
}
