// The platform services that the extension's code runs on beside the `vscode` interface: the
// process record, the home folder, whether a file exists, hashing, random bytes and running a
// program. They are imported under Node's names, as in the editor, and the bundler maps each to
// the workbench's module. Only this module imports them; tests install fakes with `setRuntime`.
import { execFile } from 'child_process';
import { createHash, randomBytes, randomInt } from 'crypto';
import { existsSync } from 'fs';
import { homedir } from 'os';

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
  /** `count` bytes from the platform's cryptographic source, as lower-case hexadecimal digits. */
  randomHex(count: number): string;
  /** A whole number from 0 up to but not including `upper`, drawn without bias from the cryptographic source. */
  randomInt(upper: number): number;
  execFile(file: string, args: readonly string[], options: { cwd?: string }, callback: ProgramCallback): ChildRecord;
}

const platformRuntime: Runtime = {
  platform: () => process.platform,
  pathValue: () => process.env.PATH ?? '',
  homedir,
  exists: existsSync,
  createHash,
  randomHex: (count) => randomBytes(count).toString('hex'),
  randomInt: (upper) => randomInt(upper),
  execFile(file, args, options, callback) {
    const child = execFile(file, [...args], options, (error, stdout, stderr) =>
      callback(error as ProgramError | null, String(stdout ?? ''), String(stderr ?? '')),
    );
    return { stdin: { end: (text) => void child.stdin?.end(text) } };
  },
};

let installed: Runtime = platformRuntime;

export function setRuntime(value: Runtime): void {
  installed = value;
}

export function runtime(): Runtime {
  return installed;
}

/** The SHA-256 of a text's UTF-8 bytes, as 64 lower-case hexadecimal digits. */
export function sha256Hex(text: string): string {
  return runtime().createHash('sha256').update(text).digest('hex');
}
