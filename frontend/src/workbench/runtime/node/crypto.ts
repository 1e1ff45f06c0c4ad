// The `crypto` that the extension's code imports: random bytes and numbers from the web
// platform's cryptographic source, and SHA-256. Hashing must be synchronous, as the extension
// calls it, so it comes from @noble/hashes rather than the asynchronous Web Crypto digest.
import { sha256 } from '@noble/hashes/sha2.js';
import { uniformInt } from '../../base/random';
import { ByteList, byteList } from '../bytes';

/** getRandomValues fills at most this many bytes at a time. */
const RANDOM_CHUNK = 65536;

export function randomBytes(count: number): ByteList {
  const bytes = new ByteList(count);
  for (let start = 0; start < count; start += RANDOM_CHUNK) {
    globalThis.crypto.getRandomValues(bytes.subarray(start, Math.min(count, start + RANDOM_CHUNK)));
  }
  return bytes;
}

function random32(): number {
  return globalThis.crypto.getRandomValues(new Uint32Array(1))[0];
}

/** A whole number from `lower` (0 when only `upper` is given) up to but not including `upper`. */
export function randomInt(lowerOrUpper: number, upper?: number): number {
  return upper === undefined ? uniformInt(random32, 0, lowerOrUpper) : uniformInt(random32, lowerOrUpper, upper);
}

class Sha256Hash {
  private readonly state = sha256.create();

  update(data: string | Uint8Array): this {
    this.state.update(typeof data === 'string' ? new TextEncoder().encode(data) : data);
    return this;
  }

  /** The 32 bytes, or their text form ("hex": 64 lower-case digits). A copy is finished, so it can be asked again. */
  digest(): ByteList;
  digest(encoding: string): string;
  digest(encoding?: string): ByteList | string {
    const digest = byteList(this.state.clone().digest());
    return encoding === undefined ? digest : digest.toString(encoding);
  }
}

export type Hash = Sha256Hash;

export function createHash(algorithm: string): Hash {
  if (algorithm !== 'sha256') throw new Error(`Hash ${algorithm} is not available here.`);
  return new Sha256Hash();
}
