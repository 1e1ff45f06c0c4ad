// Moving svg elements on every frame. Writing an attribute's text makes the page parse it again,
// which at a thousand elements a tick costs more than the move itself; a new path text is the
// dearest (WebKit caches parsed paths by their text, so a moving line never hits). So a moved
// element keeps its attribute's own object and changes it in place (measured in WebKitGTK, per
// element: a translate 0.5 µs against 3–4 µs for its text; a line's four ends 0.9 µs against
// 4–5 µs for a new `d`). The attributes read back as they are (`translate(x y)`, `x1="…"`), so
// copies and exports see where the element is. Pages without the svg object model (the tests'
// jsdom) get the texts written.
//
//   const at = new Translation(group);
//   at.to(x, y);          // moves it
//   at.to(x, y, 0.5);     // with a scale after the translate (written as text, rarely used)
//   const ends = new Segment(lineElement);
//   ends.to(x1, y1, x2, y2);

const TRANSLATE = 2; // SVGTransform.SVG_TRANSFORM_TRANSLATE, for pages without the constant

export class Translation {
  /** The element's own translate item while the transform is nothing else. */
  private item: SVGTransform | undefined;
  private x = NaN;
  private y = NaN;
  private scale = 1;

  constructor(private readonly element: SVGGraphicsElement) {}

  /** Puts the element at (x, y), rounded to hundredths, scaled by `scale` about that point. */
  to(x: number, y: number, scale = 1): void {
    x = round(x);
    y = round(y);
    scale = round(scale);
    if (x === this.x && y === this.y && scale === this.scale) return;
    this.x = x;
    this.y = y;
    this.scale = scale;
    if (scale === 1 && this.item) {
      this.item.setTranslate(x, y);
      return;
    }
    this.element.setAttribute('transform', scale === 1 ? `translate(${x},${y})` : `translate(${x},${y}) scale(${scale})`);
    const list = scale === 1 ? this.element.transform?.baseVal : undefined;
    const item = list && list.numberOfItems === 1 ? list.getItem(0) : undefined;
    this.item = item?.type === TRANSLATE ? item : undefined;
  }
}

const ENDS = ['x1', 'y1', 'x2', 'y2'] as const;

/** The two ends of a `line` element. */
export class Segment {
  private x1 = NaN;
  private y1 = NaN;
  private x2 = NaN;
  private y2 = NaN;
  /** The ends' own lengths, null in pages without them, undefined until first needed. */
  private lengths: SVGLength[] | null | undefined;

  constructor(private readonly element: SVGLineElement) {}

  /** Sets the ends, rounded to hundredths. */
  to(x1: number, y1: number, x2: number, y2: number): void {
    // A thousand lines a tick: no arrays made and no call per end.
    x1 = Math.round(x1 * 100) / 100;
    y1 = Math.round(y1 * 100) / 100;
    x2 = Math.round(x2 * 100) / 100;
    y2 = Math.round(y2 * 100) / 100;
    if (x1 === this.x1 && y1 === this.y1 && x2 === this.x2 && y2 === this.y2) return;
    if (this.lengths === undefined) this.lengths = lengthsOf(this.element);
    const lengths = this.lengths;
    if (!lengths) {
      const values = [x1, y1, x2, y2];
      ENDS.forEach((name, i) => this.element.setAttribute(name, String(values[i])));
    } else {
      if (x1 !== this.x1) lengths[0].value = x1;
      if (y1 !== this.y1) lengths[1].value = y1;
      if (x2 !== this.x2) lengths[2].value = x2;
      if (y2 !== this.y2) lengths[3].value = y2;
    }
    this.x1 = x1;
    this.y1 = y1;
    this.x2 = x2;
    this.y2 = y2;
  }
}

function lengthsOf(element: SVGLineElement): SVGLength[] | null {
  if (!element.x1?.baseVal) return null;
  return [element.x1.baseVal, element.y1.baseVal, element.x2.baseVal, element.y2.baseVal];
}

function round(value: number): number {
  return Math.round(value * 100) / 100;
}
