// Text widths for the diagrams' boxes, from one canvas of the page in the 12px font the
// diagrams draw with, so that box sizes never wait for laid-out DOM text. Widths are kept: a
// large model repeats its attribute names and types thousands of times.

let context: CanvasRenderingContext2D | null | undefined;
let family = '';
let currentFont = '';
const widths = new Map<string, number>();
const MAX_KEPT = 100000;

/** The width in pixels of the text in the diagrams' 12px font (or `size` pixels); weight 600 when bold. */
export function measureText(text: string, bold = false, size = 12): number {
  const key = `${bold ? 'b' : 'n'}${size}:${text}`;
  const kept = widths.get(key);
  if (kept !== undefined) return kept;
  if (context === undefined) {
    context = typeof document === 'object' ? document.createElement('canvas').getContext('2d') : null;
    if (context) family = getComputedStyle(document.body).fontFamily || 'sans-serif';
  }
  if (!context) return (estimate(text, bold) * size) / 12;
  const font = `${bold ? '600 ' : ''}${size}px ${family}`;
  if (font !== currentFont) {
    context.font = font;
    currentFont = font;
  }
  const width = context.measureText(text).width;
  if (widths.size >= MAX_KEPT) widths.clear();
  widths.set(key, width);
  return width;
}

// Only where no canvas exists (tests on jsdom or without a DOM): an average glyph width, so sizes stay sensible.
function estimate(text: string, bold: boolean): number {
  return text.length * (bold ? 7.2 : 6.6);
}

/**
 * The width of the widest of many texts. Width follows length closely, so only the longest
 * `sample` texts are measured: a column of thousands of names is sized in a few measures.
 */
export function widestText(texts: readonly string[], bold = false, sample = 40): number {
  const longest = texts.length <= sample ? texts : [...texts].sort((a, b) => b.length - a.length).slice(0, sample);
  return longest.reduce((widest, text) => Math.max(widest, measureText(text, bold)), 0);
}

/** Heads of a long text are measured from this many characters on, four times longer each time. */
const FIRST_HEAD = 64;

/**
 * The width of the text when it is at most `max`; else that of a head of it already wider.
 * Shaping a text takes time along all of it, and a name from the project can be thousands of
 * characters long: growing heads measure no more of it than a place of `max` pixels needs.
 */
export function widthUpTo(text: string, max: number, measure: (text: string) => number): number {
  for (let length = FIRST_HEAD; length < text.length; length *= 4) {
    const width = measure(text.slice(0, length));
    if (width > max) return width;
  }
  return measure(text);
}

/** The width the text takes in a place of `max` pixels, where it is cut when wider; as `widthUpTo` measures. */
export function cappedWidth(text: string, max: number, measure: (text: string) => number): number {
  return Math.min(max, widthUpTo(text, max, measure));
}

/**
 * How many of the characters from `start` on fit, as `fits` says (which holds for fewer whenever
 * it holds for more): tried in heads growing fourfold, then halved between the last two, so a
 * long text costs what fits of it.
 */
export function fittingLength(characters: readonly string[], fits: (text: string) => boolean, start = 0): number {
  const left = characters.length - start;
  const head = (count: number) => characters.slice(start, start + count).join('');
  let low = 0;
  let high = Math.min(left, FIRST_HEAD);
  while (fits(head(high))) {
    if (high === left) return left;
    low = high;
    high = Math.min(left, high * 4);
  }
  // The longest head that fits lies between `low` (fits) and `high` (does not).
  high -= 1;
  while (low < high) {
    const middle = Math.ceil((low + high) / 2);
    if (fits(head(middle))) low = middle;
    else high = middle - 1;
  }
  return low;
}

/**
 * The text as a diagram draws it in at most `width` pixels: whole when it fits, else cut with
 * "…". A name from the project can be thousands of characters long, and a box as wide as that
 * would shrink the whole drawing when it is fitted. Never cuts a character in two.
 */
export function fitText(text: string, width: number, bold = false, size = 12): string {
  const measure = (part: string) => measureText(part, bold, size);
  if (widthUpTo(text, width, measure) <= width) return text;
  const characters = Array.from(text);
  const kept = fittingLength(characters, (head) => measure(`${head}…`) <= width);
  return `${characters.slice(0, kept).join('').trimEnd()}…`;
}
