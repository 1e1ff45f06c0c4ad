// The page's side of the bridge: requests to the host, their answers, host events and the
// environment record. It is the first module of the workbench script, so all of this exists
// before anything else runs.

export interface HostEnvironmentRecord {
  platform: string;
  home: string;
  exeDir: string;
  storage: string;
  tmp: string;
  path: string;
  existing: string[];
  folder: string | null;
  state: Record<string, unknown>;
  version: string;
}

export type HostListener = (payload: unknown) => void;

export interface HostRuntime {
  hostRequest<T = unknown>(op: string, args?: unknown): Promise<T>;
  onHostEvent(name: string, listener: HostListener): () => void;
  hostEnvironment(): HostEnvironmentRecord;
}

// What the runtime needs of the page's global object; tests hand it a plain object.
export interface RuntimeScope {
  ipc?: { postMessage(text: string): void };
  __qapEnv?: HostEnvironmentRecord;
  __host?: unknown;
  process?: unknown;
  console?: { error(...data: unknown[]): void };
}

export const NOT_IN_APP = 'Not running inside Korvane Companion.';
export const NO_ENVIRONMENT = 'The host did not give its environment.';

export function installHostRuntime(scope: RuntimeScope): HostRuntime {
  const pendingReplies = new Map<number, { resolve(value: unknown): void; reject(error: Error): void }>();
  const hostListeners = new Map<string, Set<HostListener>>();
  let counter = 1;

  const side = {
    // The host's own forms of a reply and an event: a call of one JSON argument is read by the
    // engine as data, not compiled. They go through `reply` and `event`, which a test may replace.
    answer([id, ok, value]: [number, boolean, unknown]): void {
      side.reply(id, ok, value);
    },
    notify([name, payload]: [string, unknown]): void {
      side.event(name, payload);
    },
    reply(id: number, ok: boolean, value: unknown): void {
      const pending = pendingReplies.get(id);
      if (!pending) return;
      pendingReplies.delete(id);
      if (ok) pending.resolve(value);
      else pending.reject(new Error(String(value)));
    },
    event(name: string, payload: unknown): void {
      const listeners = hostListeners.get(name);
      if (!listeners) return;
      for (const listener of [...listeners]) {
        try {
          listener(payload);
        } catch (error) {
          scope.console?.error(error);
        }
      }
    },
  };
  scope.__host = side;

  const runtime: HostRuntime = {
    hostRequest<T>(op: string, args: unknown = {}): Promise<T> {
      const ipc = scope.ipc;
      if (!ipc) return Promise.reject(new Error(NOT_IN_APP));
      const id = counter++;
      return new Promise<T>((resolve, reject) => {
        pendingReplies.set(id, { resolve: resolve as (value: unknown) => void, reject });
        ipc.postMessage(JSON.stringify({ id, op, args }));
      });
    },
    onHostEvent(name: string, listener: HostListener): () => void {
      let listeners = hostListeners.get(name);
      if (!listeners) hostListeners.set(name, (listeners = new Set()));
      listeners.add(listener);
      return () => {
        hostListeners.get(name)?.delete(listener);
      };
    },
    hostEnvironment(): HostEnvironmentRecord {
      const record = scope.__qapEnv;
      if (!record) throw new Error(NO_ENVIRONMENT);
      return record;
    },
  };

  // The extension reads these as it would in the editor's extension host.
  const record = scope.__qapEnv;
  if (record && scope.process === undefined) {
    scope.process = {
      platform: record.platform,
      env: { PATH: record.path, HOME: record.home, USERPROFILE: record.home },
      cwd: () => record.home,
      versions: {},
    };
  }
  return runtime;
}

const pageScope = globalThis as unknown as RuntimeScope & Record<string, unknown>;
const runtime = installHostRuntime(pageScope);
// Also reachable from the page's global scope, as the host's own scripts and tests expect.
pageScope.hostRequest = runtime.hostRequest;
pageScope.onHostEvent = runtime.onHostEvent;
pageScope.hostEnvironment = runtime.hostEnvironment;

export const hostRequest = runtime.hostRequest;
export const onHostEvent = runtime.onHostEvent;
export const hostEnvironment = runtime.hostEnvironment;
