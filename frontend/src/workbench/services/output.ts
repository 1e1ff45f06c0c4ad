// Output channels write to the page's console, after the channel's name in square brackets.

export interface OutputChannel {
  readonly name: string;
  append(text: string): void;
  appendLine(text: string): void;
  trace(...args: unknown[]): void;
  debug(...args: unknown[]): void;
  info(...args: unknown[]): void;
  warn(...args: unknown[]): void;
  error(...args: unknown[]): void;
  show(): void;
  hide(): void;
  clear(): void;
  dispose(): void;
}

export function createOutputChannel(name: string): OutputChannel {
  const prefix = `[${name}]`;
  const nothing = (): void => {};
  return {
    name,
    append: (text) => console.log(prefix, text),
    appendLine: (text) => console.log(prefix, text),
    trace: (...args) => console.debug(`${prefix} trace`, ...args),
    debug: (...args) => console.debug(`${prefix} debug`, ...args),
    info: (...args) => console.info(`${prefix} info`, ...args),
    warn: (...args) => console.warn(`${prefix} warn`, ...args),
    error: (...args) => console.error(`${prefix} error`, ...args),
    show: nothing,
    hide: nothing,
    clear: nothing,
    dispose: nothing,
  };
}
