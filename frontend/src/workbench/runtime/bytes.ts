// Byte lists as the extension's code expects them from its platform: bytes whose text form is
// lower-case hexadecimal for "hex" and their UTF-8 reading without an encoding.

export type BytesEncoding = 'hex' | 'utf8' | 'utf-8';

export class ByteList extends Uint8Array {
  override toString(encoding?: string): string {
    if (encoding === 'hex') return Array.from(this, (byte) => byte.toString(16).padStart(2, '0')).join('');
    if (encoding === undefined || encoding === 'utf8' || encoding === 'utf-8') return new TextDecoder().decode(this);
    throw new Error(`The encoding ${encoding} is not available here.`);
  }
}

export function byteList(bytes: Uint8Array): ByteList {
  const list = new ByteList(bytes.length);
  list.set(bytes);
  return list;
}
