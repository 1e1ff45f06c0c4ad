// Events in VS Code's form: an `Event` takes a listener and gives a `Disposable`; listeners run
// in the order added; a failing listener is written to the console and does not stop the others.
import { Disposable, type IDisposable } from './lifecycle';

export type Listener<T> = (value: T) => unknown;

export type Event<T> = (listener: Listener<T>, thisArgs?: unknown, disposables?: IDisposable[]) => Disposable;

export class EventEmitter<T = void> {
  private listeners: Array<{ listener: Listener<T>; thisArgs: unknown }> = [];

  readonly event: Event<T> = (listener, thisArgs, disposables) => {
    const entry = { listener, thisArgs };
    this.listeners.push(entry);
    const disposable = new Disposable(() => {
      this.listeners = this.listeners.filter((other) => other !== entry);
    });
    disposables?.push(disposable);
    return disposable;
  };

  /** Calls the listeners present when the call begins; changes during the call apply to the next one. */
  fire(value: T): void {
    for (const { listener, thisArgs } of [...this.listeners]) {
      try {
        listener.call(thisArgs, value);
      } catch (error) {
        console.error(error);
      }
    }
  }

  dispose(): void {
    this.listeners = [];
  }
}

/** Calls each listener of a plain list with the value, writing failures to the console. */
export function callEach<A extends unknown[]>(listeners: Iterable<(...args: A) => unknown>, ...args: A): void {
  for (const listener of [...listeners]) {
    try {
      listener(...args);
    } catch (error) {
      console.error(error);
    }
  }
}
