// Small widget trees for the page view's tests, written as qap answers them.
import type { Widget } from '../../../src/views/page/pageModel';

let counter = 0;

/** A widget of the type with settings given as an object; the id is made unless given. */
export function w(type: string, name: string | undefined, properties: Record<string, string> = {}, children: Widget[] = [], extra: Partial<Widget> = {}): Widget {
  return {
    id: extra.id ?? `w${++counter}`,
    type,
    widgetId: null,
    ...(name ? { name } : {}),
    properties: Object.entries(properties).map(([key, value]) => ({ name: key, value })),
    opens: [],
    entities: [],
    partial: false,
    children,
    source: `${type} ${name ?? ''}`.trim(),
    ...extra,
  };
}

export const column = (width: string | undefined, ...children: Widget[]) => w('column', undefined, width === undefined ? {} : { desktopWidth: width }, children);
