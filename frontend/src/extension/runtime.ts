// The platform services that the extension's code runs on beside the `vscode` interface: the
// process record, the home folder, whether a file exists, hashing and running a program. In the
// editor these are Node's; here the workbench supplies them. Activation installs them, tests
// install fakes, and every module reaches them through `runtime()`.

export interface ProgramError extends Error {
  /** The exit code, or null when the program could not be started. */
  code?: number | null;
}

export type ProgramCallback = (error: ProgramError | null, stdout: string, stderr: string) => void;

export interface ChildRecord {
  readonly stdin: { end(text?: string): void };
}

export interface Hash {
  update(data: string): Hash;
  digest(encoding: 'hex'): string;
}

export interface Runtime {
  /** `process.platform`: "win32" or "linux". */
  platform(): string;
  /** The `PATH` of the process record. */
  pathValue(): string;
  homedir(): string;
  exists(path: string): boolean;
  createHash(algorithm: 'sha256'): Hash;
  execFile(file: string, args: readonly string[], options: { cwd?: string }, callback: ProgramCallback): ChildRecord;
}

let installed: Runtime | undefined;

export function setRuntime(value: Runtime): void {
  installed = value;
}

export function runtime(): Runtime {
  if (!installed) throw new Error('The extension has not been started.');
  return installed;
}

/** The SHA-256 of a text's UTF-8 bytes, as 64 lower-case hexadecimal digits. */
export function sha256Hex(text: string): string {
  return runtime().createHash('sha256').update(text).digest('hex');
}
