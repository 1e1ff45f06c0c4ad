// The icons in the drawing: each icon and variant is a `symbol` in the diagram's `defs`, made the
// first time a box asks for it, and every box puts both variants in with `use`; the style sheet
// shows the one that suits the theme.
import { ICON_ART, VARIANT_COLOURS, type Variant } from './iconArt';
import { FALLBACK_ICON } from './activities';

const SVG = 'http://www.w3.org/2000/svg';
const VARIANTS: readonly Variant[] = ['light', 'dark'];

export function symbolId(key: string, variant: Variant): string {
  return `flow-icon-${key}-${variant}`;
}

export class IconSymbols {
  private readonly made = new Set<string>();

  constructor(private readonly defs: SVGDefsElement) {}

  /** The two `use` elements of the icon at (x, y), light first. */
  uses(key: string, x: number, y: number): SVGUseElement[] {
    const art = Object.hasOwn(ICON_ART, key) ? key : FALLBACK_ICON;
    return VARIANTS.map((variant) => {
      this.ensure(art, variant);
      const use = document.createElementNS(SVG, 'use');
      use.setAttribute('class', `icon ${variant}`);
      use.setAttribute('href', `#${symbolId(art, variant)}`);
      use.setAttribute('x', String(x));
      use.setAttribute('y', String(y));
      use.setAttribute('width', '16');
      use.setAttribute('height', '16');
      return use;
    });
  }

  private ensure(key: string, variant: Variant): void {
    const id = symbolId(key, variant);
    if (this.made.has(id)) return;
    this.made.add(id);
    const colours = VARIANT_COLOURS[variant];
    const symbol = document.createElementNS(SVG, 'symbol');
    symbol.id = id;
    symbol.setAttribute('viewBox', '0 0 16 16');
    for (const [role, how, d] of ICON_ART[key]) {
      const path = document.createElementNS(SVG, 'path');
      path.setAttribute('d', d);
      if (how === 'f') {
        path.setAttribute('fill', colours[role]);
      } else {
        path.setAttribute('fill', 'none');
        path.setAttribute('stroke', colours[role]);
        path.setAttribute('stroke-width', '1.2');
        path.setAttribute('stroke-linecap', 'round');
        path.setAttribute('stroke-linejoin', 'round');
      }
      symbol.append(path);
    }
    this.defs.append(symbol);
  }
}
