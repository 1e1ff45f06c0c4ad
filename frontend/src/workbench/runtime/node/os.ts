// The `os` that the extension's code imports.
import { hostEnvironment } from '../host';

export function homedir(): string {
  return hostEnvironment().home;
}
