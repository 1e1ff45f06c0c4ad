// Moving an svg element on every frame by its `transform`. Writing the attribute's text makes the
// page parse it again, which at a thousand elements a tick costs more than the move itself: once
// the element holds a plain translate, its transform item is changed in place instead (measured
// in WebKitGTK: about 0.5 µs a move against 3–4 µs for the text). The attribute reads back as
// the same translate (`translate(x y)`), so copies and exports see where the element is.
//
//   const at = new Translation(group);
//   at.to(x, y);          // moves it
//   at.to(x, y, 0.5);     // with a scale after the translate (written as text, rarely used)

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
    // Pages without the svg object model (the tests' jsdom) keep writing the text.
    const list = scale === 1 ? this.element.transform?.baseVal : undefined;
    const item = list && list.numberOfItems === 1 ? list.getItem(0) : undefined;
    this.item = item?.type === TRANSLATE ? item : undefined;
  }
}

function round(value: number): number {
  return Math.round(value * 100) / 100;
}
