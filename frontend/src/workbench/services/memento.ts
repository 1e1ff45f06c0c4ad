// Mementos: the extension's own small key-value stores, kept in savedState.
import { savedState, scheduleStateSave, storedCopy, type StateRecord } from './storedState';

export interface Memento {
  get<T>(key: string, fallback?: T): T | undefined;
  keys(): readonly string[];
  update(key: string, value: unknown): Promise<void>;
  setKeysForSync(keys: readonly string[]): void;
}

function own(record: StateRecord, key: string): boolean {
  return Object.prototype.hasOwnProperty.call(record, key);
}

/** A memento over the record that `read` finds; `create` makes it when a value is first written. */
function memento(read: () => StateRecord | undefined, create: () => StateRecord): Memento {
  return {
    get<T>(key: string, fallback?: T): T | undefined {
      const record = read();
      const value = record && own(record, key) ? record[key] : undefined;
      return (value === undefined ? fallback : value) as T | undefined;
    },
    keys: () => Object.keys(read() ?? {}),
    update(key, value) {
      try {
        // As with a setting, undefined and null remove the key.
        const stored = value === null ? undefined : storedCopy(value);
        if (stored === undefined) {
          const record = read();
          if (record) delete record[key];
        } else {
          create()[key] = stored;
        }
        scheduleStateSave();
        return Promise.resolve();
      } catch (error) {
        return Promise.reject(error);
      }
    },
    setKeysForSync: () => {},
  };
}

export function globalMemento(): Memento {
  return memento(
    () => savedState.global,
    () => savedState.global,
  );
}

/** The memento of the open folder, under its path as the host gives it ("" without a folder). */
export function workspaceMemento(folder: string | null): Memento {
  const key = folder ?? '';
  return memento(
    () => (own(savedState.workspace, key) ? savedState.workspace[key] : undefined),
    () => (savedState.workspace[key] ??= {}),
  );
}
