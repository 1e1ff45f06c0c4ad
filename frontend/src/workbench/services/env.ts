// The `env` members: the clipboard and opening addresses with the system.
import type { Uri } from '../base/uri';
import { manifest } from '../contrib/manifest';
import { hostRequest } from '../runtime/host';

export const appName = manifest.displayName;

/** Writes with the web clipboard; where the page may not, the host writes instead. */
export async function writeClipboardText(text: string): Promise<void> {
  const value = String(text);
  try {
    if (!navigator.clipboard) throw new Error('no web clipboard');
    await navigator.clipboard.writeText(value);
  } catch {
    await hostRequest('clipboard', { text: value });
  }
}

export function readClipboardText(): Promise<string> {
  if (!navigator.clipboard) return Promise.reject(new Error('The clipboard cannot be read here.'));
  return navigator.clipboard.readText();
}

/** Opens a web or mail address with the system's handler; true once the host has done so. */
export async function openExternal(uri: Uri | string): Promise<boolean> {
  await hostRequest('openExternal', { url: String(uri) });
  return true;
}
