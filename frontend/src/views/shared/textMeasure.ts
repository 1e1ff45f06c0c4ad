// Text widths for the diagrams' boxes, from one canvas of the page in the 12px font the
// diagrams draw with, so that box sizes never wait for laid-out DOM text. Widths are kept: a
// large model repeats its attribute names and types thousands of times.

let context: CanvasRenderingContext2D | null | undefined;
let family = '';
let currentFont = '';
const widths = new Map<string, number>();
const MAX_KEPT = 100000;

/** The width in pixels of the text in the diagrams' 12px font; weight 600 when bold. */
export function measureText(text: string, bold = false): number {
  const key = bold ? `b${text}` : `n${text}`;
  const kept = widths.get(key);
  if (kept !== undefined) return kept;
  if (context === undefined) {
    context = document.createElement('canvas').getContext('2d');
    family = getComputedStyle(document.body).fontFamily || 'sans-serif';
  }
  if (!context) return estimate(text, bold);
  const font = `${bold ? '600 ' : ''}12px ${family}`;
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
