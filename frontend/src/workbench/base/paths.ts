// Paths handled as text, in two flavours chosen by the host's platform: Windows rules (drive
// letters, "\" and "/" both separators, letter case ignored) for "win32", POSIX rules ("/" only,
// exact comparison) everywhere else. Nothing here touches a disk.

export interface PathRules {
  /** the separator that results are written with */
  readonly sep: string;
  normalize(path: string): string;
  join(...paths: string[]): string;
  dirname(path: string): string;
  /** The last segment; without `ending` when it ends with it in any letter case and is not only it. */
  basename(path: string, ending?: string): string;
  relative(from: string, to: string): string;
  isAbsolute(path: string): boolean;
  /** Whether `path` lies below `folder`: its relative path is not empty, not absolute, not "..". */
  isInside(folder: string, path: string): boolean;
  /** Whether two paths name the same place after normalizing. */
  same(a: string, b: string): boolean;
}

interface Flavour {
  readonly sep: string;
  isSeparator(character: string): boolean;
  /** The root as written in results, and how many characters of the path it takes. */
  root(path: string): { root: string; length: number };
  /** Whether two segments are the same. */
  equal(a: string, b: string): boolean;
  isAbsolute(path: string): boolean;
}

function makeRules(flavour: Flavour): PathRules {
  const { sep, isSeparator } = flavour;

  function segments(text: string): string[] {
    const parts: string[] = [];
    let start = 0;
    for (let i = 0; i <= text.length; i++) {
      if (i === text.length || isSeparator(text[i])) {
        if (i > start) parts.push(text.slice(start, i));
        start = i + 1;
      }
    }
    return parts;
  }

  function withoutTrailingSeparators(text: string): string {
    let end = text.length;
    while (end > 0 && isSeparator(text[end - 1])) end--;
    return text.slice(0, end);
  }

  function normalize(path: string): string {
    const { root, length } = flavour.root(path);
    const kept: string[] = [];
    for (const segment of segments(path.slice(length))) {
      if (segment === '.') continue;
      if (segment === '..') {
        if (kept.length && kept[kept.length - 1] !== '..') kept.pop();
        else if (!root) kept.push('..');
        continue;
      }
      kept.push(segment);
    }
    return root + kept.join(sep) || '.';
  }

  function dirname(path: string): string {
    const { root, length } = flavour.root(path);
    const rest = withoutTrailingSeparators(path.slice(length));
    let last = rest.length - 1;
    while (last >= 0 && !isSeparator(rest[last])) last--;
    if (last < 0) return root || '.';
    // A run of separators before the last segment counts as one.
    while (last > 0 && isSeparator(rest[last - 1])) last--;
    return root + rest.slice(0, last);
  }

  function basename(path: string, ending?: string): string {
    const trimmed = withoutTrailingSeparators(path);
    let last = trimmed.length - 1;
    while (last >= 0 && !isSeparator(trimmed[last])) last--;
    const name = trimmed.slice(last + 1);
    if (ending && name.length > ending.length && name.toLowerCase().endsWith(ending.toLowerCase())) {
      return name.slice(0, name.length - ending.length);
    }
    return name;
  }

  /** The segments of a normalized path; a bare root's trailing empty segment does not count. */
  function cut(normalized: string): string[] {
    const parts = normalized.split(sep);
    if (parts.length > 1 && parts[parts.length - 1] === '') parts.pop();
    return parts;
  }

  function relative(from: string, to: string): string {
    const source = cut(normalize(from));
    const target = cut(normalize(to));
    let common = 0;
    while (common < source.length && common < target.length && flavour.equal(source[common], target[common])) common++;
    if (common === 0) return normalize(to);
    const up = source.slice(common).map(() => '..');
    return [...up, ...target.slice(common)].join(sep);
  }

  function isInside(folder: string, path: string): boolean {
    const rel = relative(folder, path);
    return rel !== '' && !flavour.isAbsolute(rel) && segments(rel)[0] !== '..';
  }

  return {
    sep,
    normalize,
    join: (...paths) => normalize(paths.filter((path) => path !== '').join(sep)),
    dirname,
    basename,
    relative,
    isAbsolute: flavour.isAbsolute,
    isInside,
    same: (a, b) => relative(a, b) === '',
  };
}

const isWindowsSeparator = (character: string | undefined) => character === '\\' || character === '/';
const DRIVE = /^[A-Za-z]:/;

export const windowsPaths: PathRules = makeRules({
  sep: '\\',
  isSeparator: isWindowsSeparator,
  root(path) {
    if (DRIVE.test(path)) {
      let length = 2;
      while (isWindowsSeparator(path[length])) length++;
      return { root: `${path.slice(0, 2)}\\`, length };
    }
    let length = 0;
    while (isWindowsSeparator(path[length])) length++;
    if (length >= 2) return { root: '\\\\', length };
    if (length === 1) return { root: '\\', length };
    return { root: '', length: 0 };
  },
  equal: (a, b) => a.toLowerCase() === b.toLowerCase(),
  isAbsolute: (path) => isWindowsSeparator(path[0]) || (DRIVE.test(path) && isWindowsSeparator(path[2])),
});

export const posixPaths: PathRules = makeRules({
  sep: '/',
  isSeparator: (character) => character === '/',
  root(path) {
    let length = 0;
    while (path[length] === '/') length++;
    return length ? { root: '/', length } : { root: '', length: 0 };
  },
  equal: (a, b) => a === b,
  isAbsolute: (path) => path.startsWith('/'),
});

export function pathRulesFor(platform: string | undefined): PathRules {
  return platform === 'win32' ? windowsPaths : posixPaths;
}

let current: PathRules | undefined;

/** The rules of the host's platform: set at start-up, else taken from the environment record. */
export function pathRules(): PathRules {
  current ??= pathRulesFor((globalThis as { __qapEnv?: { platform?: string } }).__qapEnv?.platform);
  return current;
}

export function usePathRules(platform: string | undefined): void {
  current = pathRulesFor(platform);
}
