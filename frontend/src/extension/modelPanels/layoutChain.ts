// The layouts around a page, innermost first: each layout's own layout in turn, until one has
// none, one recurs, or one cannot be read.
import { isErrorRecord } from '../qapRunner';

export interface LayoutChain {
  readonly layouts: readonly unknown[];
  /** "Could not read layout <name>: <message>", or none. */
  readonly error: string | null;
}

type Layout = { readonly layout?: unknown; readonly qualifiedName?: unknown };

const layoutName = (value: unknown): string | undefined => {
  const name = (value as Layout | null | undefined)?.layout;
  return typeof name === 'string' && name !== '' ? name : undefined;
};

/** Follows the chain from the page; `readLayout` gives a layout or an error record. */
export async function layoutChain(page: unknown, readLayout: (name: string) => Promise<unknown>): Promise<LayoutChain> {
  const layouts: unknown[] = [];
  const seen = new Set<string>();
  let name = layoutName(page);
  while (name !== undefined && !seen.has(name)) {
    const layout = await readLayout(name);
    if (isErrorRecord(layout)) return { layouts, error: `Could not read layout ${name}: ${layout.message}` };
    if (!layout || typeof layout !== 'object') break;
    layouts.push(layout);
    seen.add(name);
    const qualified = (layout as Layout).qualifiedName;
    if (typeof qualified === 'string') seen.add(qualified);
    name = layoutName(layout);
  }
  return { layouts, error: null };
}
