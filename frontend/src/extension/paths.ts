// The few path operations the extension needs on the paths it is given, by the rules of the
// platform the process record names: "\" and "/" on Windows, "/" elsewhere.
import { runtime } from './runtime';

function windows(): boolean {
  return runtime().platform() === 'win32';
}

export function separator(): string {
  return windows() ? '\\' : '/';
}

/** `PATH` entries are separated by ";" on Windows and ":" elsewhere. */
export function pathListSeparator(): string {
  return windows() ? ';' : ':';
}

/** The helper program's file name. */
export function programFile(name: string): string {
  return windows() ? `${name}.exe` : name;
}

function separators(): RegExp {
  return windows() ? /[\\/]+/ : /\/+/;
}

/** The folder and the names joined with one separator each. */
export function joinPath(folder: string, ...names: string[]): string {
  const trailing = windows() ? /[\\/]+$/ : /\/+$/;
  const leading = windows() ? /^[\\/]+/ : /^\/+/;
  let out = folder;
  for (const name of names) {
    if (!name) continue;
    out = out === '' ? name : out.replace(trailing, '') + separator() + name.replace(leading, '');
  }
  return out;
}

/** A path as it is compared: without regard to case on Windows, exactly elsewhere. */
export function pathKey(path: string): string {
  return windows() ? path.toLowerCase() : path;
}

/** The last segment of a path. */
export function baseName(path: string): string {
  const segments = path.split(separators()).filter((segment) => segment !== '');
  return segments[segments.length - 1] ?? '';
}

/** The segments of a relative path written with "/". */
export function relativeSegments(relativePath: string): string[] {
  return relativePath.split(/[\\/]+/).filter((segment) => segment !== '');
}

function isAbsolute(path: string): boolean {
  return windows() ? /^([a-z]:)?[\\/]/i.test(path) : path.startsWith('/');
}

/**
 * Whether the path names something below the folder once "." and ".." are taken as written:
 * its path relative to the folder neither climbs out nor is absolute. Lexical only; the host
 * resolves links when it opens the file.
 */
export function isInsideFolder(folder: string, path: string): boolean {
  if (!isAbsolute(folder) || !isAbsolute(path)) return false;
  const segments = (text: string) => {
    const out: string[] = [];
    for (const segment of text.split(separators())) {
      if (segment === '' || segment === '.') continue;
      if (segment === '..') out.pop();
      else out.push(pathKey(segment));
    }
    return out;
  };
  const base = segments(folder);
  const inner = segments(path);
  // On Windows both must be on the same drive, which the first segment holds.
  return inner.length > base.length && base.every((segment, index) => inner[index] === segment);
}
