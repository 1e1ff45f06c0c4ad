// The `fs` that the extension's code imports. The page cannot look at the disk: the host lists the
// helper-program paths that exist, and only those exist here.
import { pathRules } from '../../base/paths';
import { hostEnvironment } from '../host';

/** True for a path that names one of the host's `existing` paths, by the platform's comparison. */
export function existsSync(path: unknown): boolean {
  if (typeof path !== 'string' || !path) return false;
  const rules = pathRules();
  return hostEnvironment().existing.some((existing) => rules.same(existing, path));
}
