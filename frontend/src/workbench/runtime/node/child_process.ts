// The `child_process` that the extension's code imports: `execFile` through the host's `exec`.
// Which programs run is the host's decision.
import { hostRequest } from '../host';

export interface ExecFileOptions {
  cwd?: string;
  [option: string]: unknown;
}

/** An error of a run: `code` is the exit code, or null when the program could not be started. */
export type ExecFileError = Error & { code: number | null };

export type ExecFileCallback = (error: ExecFileError | Error | null, stdout: string, stderr: string) => void;

export interface ChildProcess {
  readonly stdin: {
    on(...args: unknown[]): unknown;
    /** Sets what the program reads and starts the run, if it has not started yet. */
    end(input?: string | null): void;
  };
}

interface ExecAnswer {
  code: number | null;
  stdout: string;
  stderr: string;
  error?: string;
}

function runError(message: string, code: number | null): ExecFileError {
  return Object.assign(new Error(message), { code });
}

/**
 * Runs a program once its input is given with `stdin.end`, or on the next turn of the event loop
 * with no input; a later `end` changes nothing.
 */
export function execFile(
  file: string,
  args: readonly string[],
  optionsOrCallback?: ExecFileOptions | ExecFileCallback | null,
  callback?: ExecFileCallback,
): ChildProcess {
  const done = typeof optionsOrCallback === 'function' ? optionsOrCallback : callback;
  const options = typeof optionsOrCallback === 'object' && optionsOrCallback ? optionsOrCallback : {};
  const argv = Array.isArray(args) ? args.map(String) : [];
  const report = (error: ExecFileError | Error | null, stdout: string, stderr: string): void => {
    try {
      done?.(error, stdout, stderr);
    } catch (failure) {
      console.error(failure);
    }
  };

  let started = false;
  const start = (input: string): void => {
    if (started) return;
    started = true;
    hostRequest<ExecAnswer>('exec', { file, args: argv, cwd: typeof options.cwd === 'string' ? options.cwd : null, input }).then(
      (answer) => {
        if (typeof answer.error === 'string') report(runError(answer.error, null), '', '');
        else if (answer.code !== 0) {
          const message = `Command failed: ${file} ${argv.join(' ')}\n${answer.stderr}`;
          report(runError(message, answer.code), answer.stdout, answer.stderr);
        } else report(null, answer.stdout, answer.stderr);
      },
      (error: unknown) => report(error instanceof Error ? error : new Error(String(error)), '', ''),
    );
  };
  setTimeout(() => start(''), 0);
  return {
    stdin: {
      on: () => undefined,
      end: (input) => start(input === undefined || input === null ? '' : String(input)),
    },
  };
}
