// The command registry: one function per command id.
import { Disposable } from '../base/lifecycle';
import { showNotification } from '../browser/notifications';

export type CommandFunction = (...args: any[]) => unknown;

const registry = new Map<string, CommandFunction>();

/**
 * Puts the function under the id, replacing any. Disposing removes the id only while the registry
 * still holds this same function, so a later registration outlives an earlier one's disposal.
 */
export function registerCommand(id: string, fn: CommandFunction): Disposable {
  registry.set(id, fn);
  return new Disposable(() => {
    if (registry.get(id) === fn) registry.delete(id);
  });
}

export function hasCommand(id: string): boolean {
  return registry.has(id);
}

/** The function's result, waited for; rejects for an unknown id or a failing function. */
export async function executeCommand<T = unknown>(id: string, ...args: unknown[]): Promise<T> {
  const fn = registry.get(id);
  if (!fn) throw new Error(`Command '${id}' is not available here.`);
  return (await fn(...args)) as T;
}

/** The interface's `getCommands`: the workbench lists none. */
export function getCommands(): Promise<string[]> {
  return Promise.resolve([]);
}

/** The sentence that a failure shows: the error's message, or the failure value as text. */
export function failureMessage(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  if (typeof failure === 'object' && failure !== null && typeof (failure as { message?: unknown }).message === 'string') {
    return (failure as { message: string }).message;
  }
  return String(failure);
}

/** Runs a command for the workbench: nobody waits, and a failure shows as an error notification. */
export function runCommand(id: string, ...args: unknown[]): void {
  executeCommand(id, ...args).catch((failure: unknown) => {
    showNotification('error', failureMessage(failure));
  });
}
