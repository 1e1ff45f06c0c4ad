// A panel's writes to the Portal, one at a time in the order they were asked for. An entry that
// fails outright shows its error as an error message, and the entries after it still run.
import * as vscode from 'vscode';
import { escapeIconMarks } from '../iconMarks';
import { messageOf } from '../qapRunner';

export class ChangeQueue {
  private tail: Promise<void> = Promise.resolve();

  /** Runs the work after every entry before it; settles when it has ended. */
  add(work: () => Promise<void>): Promise<void> {
    const entry = this.tail.then(work).catch((failure: unknown) => {
      void vscode.window.showErrorMessage(escapeIconMarks(messageOf(failure)));
    });
    this.tail = entry;
    return entry;
  }
}
