// The text of a path of straight segments, written a byte at a time. A graph's moving lines are
// one path of a thousand segments, written anew on every tick: JavaScriptCore's number-to-text
// took three times as long as these integer digits and one decode (measured in WebKitGTK, 1,449
// segments: 2.6 ms against 0.8 ms). The numbers read as `num` writes them (hundredths, no
// trailing zeros).
//
//   const text = new PathText();
//   text.segment(0, 0, 10.5, 3);  text.segment(…);
//   path.setAttribute('d', text.take());   // "M0,0L10.5,3M…"
import { num } from './polyline';

const MINUS = 45;
const POINT = 46;
const ZERO = 48;
const COMMA = 44;
const M = 77;
const L = 76;
/** A segment's longest text written by integers: two letters, two commas and four numbers of up to 14 bytes. */
const SEGMENT_BYTES = 60;
const MAX_INT = 2 ** 31 - 1;

const decoder = new TextDecoder('latin1');

export class PathText {
  private bytes = new Uint8Array(SEGMENT_BYTES * 64);
  private at = 0;

  /** Adds `M x1,y1 L x2,y2`. */
  segment(x1: number, y1: number, x2: number, y2: number): void {
    if (this.at + SEGMENT_BYTES > this.bytes.length) this.grow(SEGMENT_BYTES);
    this.bytes[this.at++] = M;
    this.number(x1);
    this.bytes[this.at++] = COMMA;
    this.number(y1);
    this.bytes[this.at++] = L;
    this.number(x2);
    this.bytes[this.at++] = COMMA;
    this.number(y2);
  }

  /** The text so far; the next segment starts a new one. */
  take(): string {
    const text = decoder.decode(this.bytes.subarray(0, this.at));
    this.at = 0;
    return text;
  }

  private number(value: number): void {
    const hundredths = Math.round(value * 100);
    if (!(Math.abs(hundredths) <= MAX_INT)) {
      this.rare(value);
      return;
    }
    // Integer steps only: the engine keeps them in machine integers.
    const bytes = this.bytes;
    let at = this.at;
    let rest = hundredths;
    if (rest < 0) {
      bytes[at++] = MINUS;
      rest = -rest;
    }
    let whole = (rest / 100) | 0;
    const fraction = rest - whole * 100;
    let digits = 1;
    for (let left = whole; left >= 10; left = (left / 10) | 0) digits++;
    at += digits;
    for (let i = at - 1; whole >= 10; i--) {
      const tenth = (whole / 10) | 0;
      bytes[i] = ZERO + whole - tenth * 10;
      whole = tenth;
    }
    bytes[at - digits] = ZERO + whole;
    if (fraction) {
      bytes[at++] = POINT;
      const tens = (fraction / 10) | 0;
      bytes[at++] = ZERO + tens;
      if (fraction - tens * 10) bytes[at++] = ZERO + fraction - tens * 10;
    }
    this.at = at;
  }

  /**
   * A number beyond a machine integer of hundredths as `num` writes it; one that cannot be drawn
   * as 0, so that one bad line does not end the whole path's text.
   */
  private rare(value: number): void {
    const text = Number.isFinite(value) ? num(value) : '0';
    // Room for the rest of the segment too, which was reckoned without this.
    if (this.at + text.length + SEGMENT_BYTES > this.bytes.length) this.grow(text.length);
    for (let i = 0; i < text.length; i++) this.bytes[this.at++] = text.charCodeAt(i);
  }

  private grow(more: number): void {
    const grown = new Uint8Array(Math.max(this.bytes.length * 2, this.at + more + SEGMENT_BYTES));
    grown.set(this.bytes.subarray(0, this.at));
    this.bytes = grown;
  }
}
