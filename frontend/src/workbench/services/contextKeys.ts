// The context keys: one record of named values that when clauses read. Never stored.
import { callEach } from '../base/event';
import type { ContextRecord } from '../base/when';

export type ContextListener = () => void;

export class ContextKeys {
  private readonly values: Record<string, unknown> = Object.create(null);
  private readonly listeners: ContextListener[] = [];

  /** Stores the value (replacing any) and calls every listener, in the order added. */
  set(key: string, value: unknown): void {
    this.values[key] = value;
    callEach(this.listeners);
  }

  /** A copy of the keys with the extra keys laid over them; the extra win. */
  snapshot(extra: ContextRecord = {}): Record<string, unknown> {
    return { ...this.values, ...extra };
  }

  /** Adds a listener; the function returned removes it again. */
  onDidChange(listener: ContextListener): () => void {
    this.listeners.push(listener);
    return () => {
      const index = this.listeners.indexOf(listener);
      if (index >= 0) this.listeners.splice(index, 1);
    };
  }
}

/** The page's one set of context keys. */
export const contextKeys = new ContextKeys();
