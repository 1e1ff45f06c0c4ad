// Short notes in the status line ("Saving S-101…", "Saved S-101"), cleared 4 s later; a new note
// starts the time again. Errors stay until something replaces them.
import { setStatus, showError } from '../shared/status';

const NOTE_MS = 4000;

let timer: ReturnType<typeof setTimeout> | undefined;

function stopTimer(): void {
  if (timer !== undefined) clearTimeout(timer);
  timer = undefined;
}

export function note(text: string): void {
  stopTimer();
  setStatus(text);
  timer = setTimeout(() => {
    timer = undefined;
    setStatus('');
  }, NOTE_MS);
}

/** A lasting text, such as "Reading the Mendix Portal…", or the empty text to hide the line. */
export function status(text: string): void {
  stopTimer();
  setStatus(text);
}

export function error(message: string, link?: unknown): void {
  stopTimer();
  showError(message, link);
}
