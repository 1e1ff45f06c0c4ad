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

/** Not VS Code's: the host draws the SVG at `scale` pixels per unit and puts it on the clipboard as an image. */
export async function writeClipboardImage(svg: string, scale: number): Promise<void> {
  await hostRequest('clipboard', { svg: String(svg), scale });
}

export interface SaveImageOptions {
  /** The file name the chooser suggests; its extension, .svg or .png, picks the format at first. */
  readonly name: string;
  readonly svg: string;
  /** Pixels per unit of the SVG when the user chooses a PNG. */
  readonly scale: number;
}

/**
 * Not VS Code's: asks for a file in the system's save chooser and writes the image there, as SVG
 * or as PNG by the chosen name. The page never names the path; the chosen one, or undefined when
 * the user cancelled.
 */
export async function saveImage(options: SaveImageOptions): Promise<string | undefined> {
  const path = await hostRequest<string | null>('saveFile', { name: String(options.name), svg: String(options.svg), scale: options.scale });
  return typeof path === 'string' ? path : undefined;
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
