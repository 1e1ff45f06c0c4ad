// The host as the page's runtime sees it, for tests: requests are recorded and answered by hand,
// events are sent as the host's scripts send them, and the environment record is set per test.
import type { HostEnvironmentRecord } from '../src/workbench/runtime/host';
import '../src/workbench/runtime/host';

export interface Request {
  id: number;
  op: string;
  args: Record<string, unknown>;
}

interface HostSide {
  reply(id: number, ok: boolean, value: unknown): void;
  event(name: string, payload: unknown): void;
}

const scope = globalThis as unknown as { ipc?: { postMessage(text: string): void }; __qapEnv?: HostEnvironmentRecord; __host: HostSide };

export interface FakeHost {
  requests: Request[];
  /** The requests of one operation, in order. */
  of(op: string): Request[];
  reply(request: Request, ok: boolean, value: unknown): void;
  event(name: string, payload: unknown): void;
}

export function environment(record: Partial<HostEnvironmentRecord> = {}): HostEnvironmentRecord {
  return {
    platform: 'linux',
    home: '/home/user',
    exeDir: '/opt/korvane',
    storage: '/home/user/.config/Korvane Companion',
    tmp: '/tmp',
    path: '/opt/korvane:/usr/bin',
    existing: [],
    folder: null,
    state: {},
    version: 'Korvane Companion 0.1.0',
    ...record,
  };
}

/** Installs a fake bridge and, if given, an environment record. */
export function fakeHost(record?: Partial<HostEnvironmentRecord>): FakeHost {
  const requests: Request[] = [];
  scope.ipc = { postMessage: (text) => requests.push(JSON.parse(text)) };
  if (record) scope.__qapEnv = environment(record);
  else delete scope.__qapEnv;
  return {
    requests,
    of: (op) => requests.filter((request) => request.op === op),
    reply: (request, ok, value) => scope.__host.reply(request.id, ok, value),
    event: (name, payload) => scope.__host.event(name, payload),
  };
}

export function removeFakeHost(): void {
  delete scope.ipc;
  delete scope.__qapEnv;
}
