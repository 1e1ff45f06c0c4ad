// Which .mpr files under the open folder are the projects the user means, and which are copies
// (snapshots, backups) in hidden folders. Pure rules on paths; `projects` asks the workspace.
import { relativeSegments } from './paths';

export interface ProjectSet<P> {
  /** The projects, sorted by full path. */
  readonly main: readonly P[];
  /** The .mpr files in hidden folders, in the reverse of that order. */
  readonly copies: readonly P[];
}

/**
 * Whether some folder of the path (relative to the open folder) begins with "."; the file name
 * itself does not count.
 */
export function isHiddenRelativePath(relativePath: string): boolean {
  return relativeSegments(relativePath)
    .slice(0, -1)
    .some((segment) => segment.startsWith('.'));
}

/** Label and description of a project wherever one is listed. */
export function rowTextOf(relativePath: string): { label: string; description: string } {
  const segments = relativeSegments(relativePath);
  return { label: segments[segments.length - 1] ?? '', description: segments.slice(0, -1).join('/') };
}

/**
 * Sorts the files by full path in the locale's order and splits off the copies; when every file
 * lies in a hidden folder, they are all projects.
 */
export function arrangeProjects<P>(files: readonly P[], fullPath: (file: P) => string, relativePath: (file: P) => string): ProjectSet<P> {
  const sorted = [...files].sort((a, b) => fullPath(a).localeCompare(fullPath(b)));
  const main = sorted.filter((file) => !isHiddenRelativePath(relativePath(file)));
  if (main.length === 0) return { main: sorted, copies: [] };
  return { main, copies: sorted.filter((file) => isHiddenRelativePath(relativePath(file))).reverse() };
}

const SKIPPED_FOLDERS = new Set(['node_modules', 'deployment', '.mendix-cache']);

/** A change that must not refresh the App Explorer: in a copy, or under a skipped folder. */
export function isIgnoredChange(relativePath: string): boolean {
  return (
    isHiddenRelativePath(relativePath) ||
    relativeSegments(relativePath)
      .slice(0, -1)
      .some((segment) => SKIPPED_FOLDERS.has(segment))
  );
}
