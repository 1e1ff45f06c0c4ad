// savedState: the settings and mementos that outlive the page. The host hands it in with the
// environment record and writes what it is given back into its state file.
import { hostRequest } from '../runtime/host';

export type StateRecord = Record<string, unknown>;

export interface SavedState {
  global: StateRecord;
  workspace: Record<string, StateRecord>;
  settings: StateRecord;
}

export const STATE_SAVE_DELAY_MS = 300;

function record(value: unknown): StateRecord {
  return value && typeof value === 'object' && !Array.isArray(value) ? { ...(value as StateRecord) } : {};
}

export const savedState: SavedState = { global: {}, workspace: {}, settings: {} };

/** Takes each member from the stored state; a missing or malformed one is an empty record. */
export function loadSavedState(stored: unknown): void {
  const source = record(stored);
  savedState.global = record(source.global);
  savedState.workspace = Object.fromEntries(Object.entries(record(source.workspace)).map(([folder, value]) => [folder, record(value)]));
  savedState.settings = record(source.settings);
  cancelStateSave();
}

let timer: ReturnType<typeof setTimeout> | undefined;

function cancelStateSave(): void {
  if (timer !== undefined) clearTimeout(timer);
  timer = undefined;
}

/** Sends the whole state 300 ms after the last of a burst of changes. */
export function scheduleStateSave(): void {
  cancelStateSave();
  timer = setTimeout(() => {
    timer = undefined;
    // Nothing is retried: the next change sends the complete state again.
    hostRequest('saveState', { state: savedState }).catch((error: unknown) => console.error(error));
  }, STATE_SAVE_DELAY_MS);
}

/**
 * A copy of the value as it will be stored: JSON data only, so that a later change to the caller's
 * object cannot alter the state unseen. Values that JSON cannot hold fail here, not at the save.
 */
export function storedCopy<T>(value: T): T {
  const text = JSON.stringify(value);
  return (text === undefined ? undefined : JSON.parse(text)) as T;
}
