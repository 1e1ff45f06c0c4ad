// Text widths with a cache: the same captions, names and values come back in every layout (a mode
// switch, an unfolded chain), and the canvas need measure each only once.
import { measureText } from '../shared/textMeasure';
import type { Measure } from './wrap';

const LIMIT = 20000;

export function cachedMeasure(measure: Measure = measureText): Measure {
  const widths = new Map<string, number>();
  return (text, bold) => {
    const key = bold ? `b${text}` : `n${text}`;
    let width = widths.get(key);
    if (width === undefined) {
      // Bounded, for a panel that walks through many large flows.
      if (widths.size >= LIMIT) widths.clear();
      width = measure(text, bold);
      widths.set(key, width);
    }
    return width;
  };
}
