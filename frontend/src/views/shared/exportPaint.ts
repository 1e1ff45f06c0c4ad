// Computed styles as the paint of an exported drawing: colours written as rgb() with their alpha
// as an opacity (the theme mixes colours, which WebKit gives as color(srgb …), a form few SVG
// programs read), references reduced to the part inside the file.

export interface Colour {
  /** rgb(r, g, b) */
  readonly rgb: string;
  readonly alpha: number;
}

const clampByte = (value: number) => Math.max(0, Math.min(255, Math.round(value)));
const clampUnit = (value: number) => (Number.isFinite(value) ? Math.max(0, Math.min(1, value)) : 1);
const rgb = (r: number, g: number, b: number) => `rgb(${clampByte(r)}, ${clampByte(g)}, ${clampByte(b)})`;

function channel(text: string, scale: number): number {
  return text.endsWith('%') ? (parseFloat(text) / 100) * scale : parseFloat(text);
}

function alphaOf(text: string | undefined): number {
  if (text === undefined) return 1;
  return clampUnit(text.endsWith('%') ? parseFloat(text) / 100 : parseFloat(text));
}

/** A computed colour; none for "none", a transparent colour and what is no colour. */
export function readColour(value: string): Colour | undefined {
  const text = value.trim().toLowerCase();
  let match = /^rgba?\(\s*([\d.]+%?)[\s,]+([\d.]+%?)[\s,]+([\d.]+%?)(?:\s*[,/]\s*([\d.]+%?))?\s*\)$/.exec(text);
  if (match) {
    const [r, g, b] = [match[1], match[2], match[3]].map((part) => channel(part, 255));
    return visible({ rgb: rgb(r, g, b), alpha: alphaOf(match[4]) });
  }
  match = /^color\(srgb\s+([-\d.e]+%?)\s+([-\d.e]+%?)\s+([-\d.e]+%?)(?:\s*\/\s*([\d.e]+%?))?\s*\)$/.exec(text);
  if (match) {
    const [r, g, b] = [match[1], match[2], match[3]].map((part) => channel(part, 1) * 255);
    return visible({ rgb: rgb(r, g, b), alpha: alphaOf(match[4]) });
  }
  match = /^#([0-9a-f]{3,8})$/.exec(text);
  if (match && [3, 4, 6, 8].includes(match[1].length)) {
    const digits = match[1].length <= 4 ? [...match[1]].map((digit) => digit + digit) : match[1].match(/../g)!;
    const [r, g, b, a] = digits.map((pair) => parseInt(pair, 16));
    return visible({ rgb: rgb(r, g, b), alpha: a === undefined ? 1 : a / 255 });
  }
  if (text === 'black') return { rgb: rgb(0, 0, 0), alpha: 1 };
  if (text === 'white') return { rgb: rgb(255, 255, 255), alpha: 1 };
  return undefined;
}

function visible(colour: Colour): Colour | undefined {
  return colour.alpha > 0 ? colour : undefined;
}

/** A number as short as it stays exact to a thousandth. */
export function short(value: number): string {
  return String(Math.round(value * 1000) / 1000);
}

/** `url("…#arrow")` as `url(#arrow)`; anything that is no reference inside the drawing is none. */
export function localReference(value: string): string {
  const match = /^url\(\s*["']?[^#"')]*#([A-Za-z_][\w.:-]*)["']?\s*\)$/.exec(value.trim());
  return match ? `url(#${match[1]})` : 'none';
}

/** The colour's own opacity times the property's, as one opacity. */
function paint(style: CSSStyleDeclaration, property: 'fill' | 'stroke', out: Record<string, string>): void {
  const value = style.getPropertyValue(property).trim();
  const colour = value.startsWith('url(') ? undefined : readColour(value);
  out[property] = colour?.rgb ?? 'none';
  const opacity = clampUnit(parseFloat(style.getPropertyValue(`${property}-opacity`) || '1'));
  out[`${property}-opacity`] = short((colour?.alpha ?? 1) * opacity);
}

/** The paint properties the drawing carries, from a computed style, as the drawing writes them. */
export function paintOf(style: CSSStyleDeclaration, names: readonly string[]): Record<string, string> {
  const out: Record<string, string> = {};
  paint(style, 'fill', out);
  paint(style, 'stroke', out);
  for (const name of names) {
    if (name in out) continue;
    const value = style.getPropertyValue(name).trim();
    if (!value) continue;
    out[name] = name.startsWith('marker-') || name === 'clip-path' ? localReference(value) : value;
  }
  return out;
}
