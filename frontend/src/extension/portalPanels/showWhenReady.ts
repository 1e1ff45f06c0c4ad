// How the board and feedback panels start: once their view has started, the stored width of the
// details first, then the read, then what the user opened the panel at.
import type * as vscode from 'vscode';
import { detailsWidth } from '../panels/storedValues';

export interface StartingPanel {
  readonly context: vscode.ExtensionContext;
  post(message: unknown): void;
  refresh(): Promise<void>;
}

export class ShowWhenReady<T> {
  ready = false;
  /** What waits for the view; a later choice replaces it. */
  pending: T | undefined;

  constructor(
    private readonly panel: StartingPanel,
    private readonly message: (value: T) => unknown,
  ) {}

  show(value: T): void {
    if (this.ready) this.panel.post(this.message(value));
    else this.pending = value;
  }

  /** On the view's "ready". */
  async start(): Promise<void> {
    this.ready = true;
    this.panel.post({ type: 'width', width: detailsWidth(this.panel.context) });
    await this.panel.refresh();
    const pending = this.pending;
    this.pending = undefined;
    if (pending !== undefined) this.panel.post(this.message(pending));
  }
}
