// The one road to the helper program qap: finding it, building its command line, running it
// through the host, turning every failure into one sentence, and reading its JSON answer.
import { parseJsonInSlices, type JsonSliceOptions } from '../common/jsonInSlices';
import { KORVANE_INSTALL_URL } from './links';
import { joinPath, pathListSeparator, programFile } from './paths';
import { runtime, type ProgramError } from './runtime';

/** What one run needs. */
export interface RunContext {
  /** Full path of the helper program. */
  readonly qap: string;
  /** The setting `qap.korvanePath`; may be empty. */
  readonly korvane: string;
  /** Full path of the project's .mpr file; the login status check and log-out run without. */
  readonly project?: string;
}

/** What project operations return instead of failing; panels and trees show it as it is. */
export interface ErrorRecord {
  readonly type: 'error';
  readonly message: string;
  readonly link?: { readonly text: string; readonly url: string };
}

export const MISSING_QAP =
  'This build of the extension does not include qap. Install the one for your system, or set "qap.path" in the settings.';
export const KORVANE_MISSING =
  'korvane was not found. Install it and put it on your PATH as korvane.exe, then restart VS Code. Or set "qap.korvanePath" in the settings and choose Refresh.';
export const HOW_TO_INSTALL_KORVANE = 'How to install korvane';
export const NOT_JSON = 'qap did not return valid JSON. Is it up to date?';

/** qap reported that it cannot find korvane; `withProject` turns this into the record with the link. */
export class KorvaneMissingError extends Error {
  override readonly name = 'KorvaneMissingError';
}

export function isErrorRecord(value: unknown): value is ErrorRecord {
  return typeof value === 'object' && value !== null && (value as { type?: unknown }).type === 'error';
}

export function errorRecord(message: string, link?: ErrorRecord['link']): ErrorRecord {
  return link ? { type: 'error', message, link } : { type: 'error', message };
}

/** The record that a failed operation gives. */
export function failureRecord(failure: unknown): ErrorRecord {
  if (failure instanceof KorvaneMissingError) {
    return errorRecord(KORVANE_MISSING, { text: HOW_TO_INSTALL_KORVANE, url: KORVANE_INSTALL_URL });
  }
  return errorRecord(messageOf(failure));
}

/** The message of a failure, or the failure as text. */
export function messageOf(failure: unknown): string {
  const message = (failure as { message?: unknown } | null)?.message;
  return typeof message === 'string' ? message : String(failure);
}

/**
 * The helper program: the setting when it is not empty (unchecked), else the first candidate that
 * the host listed as existing, from the tools folder, each `PATH` entry and the per-user tools
 * folder, in that order.
 */
export function locateQap(setting: string, toolsFolder: string): string | undefined {
  if (setting) return setting;
  const rt = runtime();
  const folders = [
    toolsFolder,
    ...rt.pathValue().split(pathListSeparator()),
    joinPath(rt.homedir(), '.local', 'bin'),
  ].filter((folder) => folder !== '');
  const file = programFile('qap');
  return folders.map((folder) => joinPath(folder, file)).find((candidate) => rt.exists(candidate));
}

/** The arguments followed by the project options: "-p" always with a project, "--korvane" only then. */
export function commandLine(context: RunContext, args: readonly string[]): string[] {
  const line = [...args];
  if (context.project) {
    line.push('-p', context.project);
    if (context.korvane) line.push('--korvane', context.korvane);
  }
  return line;
}

/** The failure that a launch error or a non-zero exit stands for. */
export function runFailure(program: string, error: ProgramError, stderr: string): Error {
  let text = stderr.trim();
  if (text.startsWith('error: ')) text = text.slice('error: '.length);
  if (text === '') text = error.message;
  if (text.startsWith('korvane was not found')) return new KorvaneMissingError(text);
  if (text.startsWith('unrecognized subcommand') || text.startsWith('unexpected argument')) {
    const firstLine = text.split(/\r?\n/)[0];
    return new Error(`This version of qap is too old for this. Update ${program}. (${firstLine})`);
  }
  return new Error(text);
}

/** Runs qap in the home folder with `input` as the whole of its standard input; gives standard output. */
export function runQap(context: RunContext, args: readonly string[], input = ''): Promise<string> {
  const rt = runtime();
  return new Promise<string>((resolve, reject) => {
    const child = rt.execFile(context.qap, commandLine(context, args), { cwd: rt.homedir() }, (error, stdout, stderr) => {
      if (error) reject(runFailure(context.qap, error, stderr ?? ''));
      else resolve(stdout);
    });
    child.stdin.end(input);
  });
}

/**
 * The JSON envelope of schema version 1, envelope included. Read in slices: a large project's
 * answer (megabytes) would hold the window for the length of one JSON.parse. With `keepText`, an
 * answer posted to a view as it is crosses as its own text.
 */
export async function parseQapJson(text: string, reading: Pick<JsonSliceOptions, 'keepText'> = {}): Promise<Record<string, unknown>> {
  let value: unknown;
  try {
    value = await parseJsonInSlices(text, reading);
  } catch {
    throw new Error(NOT_JSON);
  }
  const version = typeof value === 'object' && value !== null ? (value as { schemaVersion?: unknown }).schemaVersion : undefined;
  if (version !== 1) {
    throw new Error(
      `This extension reads version 1 of the qap output, but qap returned version ${String(version)}. Update the older of the two.`,
    );
  }
  return value as Record<string, unknown>;
}

/** `runQap` without standard input, then `parseQapJson`. */
export async function queryQap(
  context: RunContext,
  args: readonly string[],
  input = '',
  reading: Pick<JsonSliceOptions, 'keepText'> = {},
): Promise<Record<string, unknown>> {
  return parseQapJson(await runQap(context, args, input), reading);
}
