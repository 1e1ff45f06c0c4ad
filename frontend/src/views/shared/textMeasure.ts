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
    context = document.createElement('canvas').getContext('2d');
    family = getComputedStyle(document.body).fontFamily || 'sans-serif';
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

// Only where no canvas exists (tests on jsdom): an average glyph width, so sizes stay sensible.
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

/**
 * The text as a diagram draws it in at most `width` pixels: whole when it fits, else cut with
 * "…". A name from the project can be thousands of characters long, and a box as wide as that
 * would shrink the whole drawing when it is fitted. Never cuts a character in two.
 */
export function fitText(text: string, width: number, bold = false, size = 12): string {
  if (measureText(text, bold, size) <= width) return text;
  const characters = Array.from(text);
  // The longest head that fits beside the ellipsis; width grows with length.
  let low = 0;
  let high = characters.length;
  while (low < high) {
    const middle = Math.ceil((low + high) / 2);
    if (measureText(`${characters.slice(0, middle).join('')}…`, bold, size) <= width) low = middle;
    else high = middle - 1;
  }
  return `${characters.slice(0, low).join('').trimEnd()}…`;
}
