// The text of a path of straight segments, written a byte at a time. A graph's moving lines are
// one path of a thousand segments, written anew on every tick: JavaScriptCore's number-to-text
// took three times as long as these integer digits and one decode (measured in WebKitGTK, 1,449
// segments: 2.6 ms against 0.8 ms). The numbers read as `num` writes them (hundredths, no
// trailing zeros).
//
//   const text = new PathText();
//   text.segment(0, 0, 10.5, 3);  text.segment(…);
//   path.setAttribute('d', text.take());   // "M0,0L10.5,3M…"

const MINUS = 45;
const POINT = 46;
const ZERO = 48;
const COMMA = 44;
const M = 77;
const L = 76;
/** A segment's longest text: two letters, two commas and four numbers of up to 20 bytes. */
const SEGMENT_BYTES = 84;

const decoder = new TextDecoder('latin1');

export class PathText {
  private bytes = new Uint8Array(SEGMENT_BYTES * 64);
  private at = 0;

  /** Adds `M x1,y1 L x2,y2`. */
  segment(x1: number, y1: number, x2: number, y2: number): void {
    if (this.at + SEGMENT_BYTES > this.bytes.length) {
      const grown = new Uint8Array(this.bytes.length * 2);
      grown.set(this.bytes.subarray(0, this.at));
      this.bytes = grown;
    }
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
    // What cannot be drawn goes to 0, so that one bad line does not end the whole path's text.
    let hundredths = Number.isFinite(value) ? Math.round(value * 100) : 0;
    if (Math.abs(hundredths) > Number.MAX_SAFE_INTEGER) hundredths = 0;
    const bytes = this.bytes;
    if (hundredths < 0) {
      bytes[this.at++] = MINUS;
      hundredths = -hundredths;
    }
    const whole = Math.floor(hundredths / 100);
    const fraction = hundredths - whole * 100;
    this.digits(whole);
    if (!fraction) return;
    bytes[this.at++] = POINT;
    bytes[this.at++] = ZERO + Math.floor(fraction / 10);
    if (fraction % 10) bytes[this.at++] = ZERO + (fraction % 10);
  }

  private digits(whole: number): void {
    let end = this.at;
    for (let rest = whole; rest >= 1 || end === this.at; rest = Math.floor(rest / 10)) end++;
    for (let at = end - 1; at >= this.at; at--) {
      this.bytes[at] = ZERO + (whole % 10);
      whole = Math.floor(whole / 10);
    }
    this.at = end;
  }
}
