// What the legend explains: the kinds of nodes and lines that are drawn, stubs and self-links when
// there are any, and the notes that apply.
import type { LayoutMode } from './choices';
import type { NodeKind } from './graph';
import type { LinkKind } from './links';

export type LegendItem =
  | { readonly type: 'node'; readonly kind: NodeKind; readonly stub: boolean; readonly text: string }
  | { readonly type: 'line'; readonly kind: LinkKind; readonly text: string }
  | { readonly type: 'self'; readonly text: string }
  | { readonly type: 'note'; readonly text: string };

export interface LegendInput {
  readonly mode: LayoutMode;
  readonly nodes: readonly { readonly kind: NodeKind; readonly stub: boolean; readonly rows?: readonly { readonly required: boolean }[] }[];
  readonly lines: readonly { readonly kind: LinkKind; readonly source: string; readonly target: string }[];
}

const NODE_TEXTS: readonly [NodeKind, string][] = [
  ['persistent', 'Persistent entity'],
  ['non-persistent', 'Non-persistent entity'],
  ['view', 'View entity'],
  ['external', 'External entity'],
  ['enumeration', 'Enumeration'],
  ['microflow', 'Microflow'],
  ['nanoflow', 'Nanoflow'],
];

const LINE_TEXTS: readonly [LinkKind, string][] = [
  ['association', 'Association'],
  ['generalization', 'Inherits from'],
  ['handler', 'Runs event handler'],
  ['uses-entity', 'Flow uses entity'],
  ['enumeration', 'Uses enumeration'],
];

export function legendItems(input: LegendInput): LegendItem[] {
  const kinds = new Set(input.nodes.filter((node) => !node.stub).map((node) => node.kind));
  const items: LegendItem[] = [];
  for (const [kind, text] of NODE_TEXTS) if (kinds.has(kind)) items.push({ type: 'node', kind, stub: false, text });
  if (input.nodes.some((node) => node.stub)) items.push({ type: 'node', kind: 'persistent', stub: true, text: 'In a module that is off' });
  const lineKinds = new Set(input.lines.filter((line) => line.source !== line.target).map((line) => line.kind));
  for (const [kind, text] of LINE_TEXTS) if (lineKinds.has(kind)) items.push({ type: 'line', kind, text });
  if (input.lines.some((line) => line.source === line.target)) items.push({ type: 'self', text: 'Linked to itself' });
  if (input.lines.some((line) => line.kind === 'association')) items.push({ type: 'note', text: '1 is one, * is many.' });
  if (input.mode === 'diagram') {
    if (input.nodes.some((node) => node.rows?.some((row) => row.required))) items.push({ type: 'note', text: 'Bold attributes are required.' });
  } else {
    items.push({ type: 'note', text: 'Bigger circle: more links between entities. Point at one for names and directions.' });
  }
  items.push({ type: 'note', text: 'Double-click to see only its links.' });
  return items;
}
