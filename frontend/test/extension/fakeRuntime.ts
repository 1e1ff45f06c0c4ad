// A runtime for extension tests: a fixed platform, PATH and home, listed files, and a program
// runner that records each run and answers from a script.
import { createHash, randomBytes, randomInt } from 'node:crypto';
import { setRuntime, type ProgramCallback, type ProgramError, type Runtime } from '../../src/extension/runtime';

export interface Run {
  file: string;
  args: string[];
  cwd?: string;
  input: string;
}

/** How a fake run ends: output, or a failure with exit code (null: could not start) and stderr. */
export type Outcome = { stdout: string } | { code: number | null; stderr?: string; message?: string };

export interface FakeRuntime extends Runtime {
  runs: Run[];
  /** A promise holds the run until it settles, as a slow program does. */
  answer: (run: Run) => Outcome | Promise<Outcome>;
}

export function installFakeRuntime(options: { platform?: string; path?: string; home?: string; existing?: string[] } = {}): FakeRuntime {
  const existing = new Set(options.existing ?? []);
  const fake: FakeRuntime = {
    runs: [],
    answer: () => ({ stdout: '{"schemaVersion":1}' }),
    platform: () => options.platform ?? 'linux',
    pathValue: () => options.path ?? '',
    homedir: () => options.home ?? '/home/u',
    exists: (path) => existing.has(path),
    createHash: () => {
      const hash = createHash('sha256');
      const wrapper = {
        update(data: string) {
          hash.update(data, 'utf8');
          return wrapper;
        },
        digest: (encoding: 'hex') => hash.digest(encoding),
      };
      return wrapper;
    },
    randomHex: (count) => randomBytes(count).toString('hex'),
    randomInt: (upper) => randomInt(upper),
    execFile(file, args, options, callback: ProgramCallback) {
      return {
        stdin: {
          end(text = '') {
            const run: Run = { file, args: [...args], cwd: options.cwd, input: text };
            fake.runs.push(run);
            void Promise.resolve(fake.answer(run)).then((outcome) => {
              if ('stdout' in outcome) return callback(null, outcome.stdout, '');
              const stderr = outcome.stderr ?? '';
              const message =
                outcome.message ?? (outcome.code === null ? 'spawn failed' : `Command failed: ${file} ${args.join(' ')}\n${stderr}`);
              const error: ProgramError = Object.assign(new Error(message), { code: outcome.code });
              callback(error, '', stderr);
            });
          },
        },
      };
    },
  };
  setRuntime(fake);
  return fake;
}
