// The context-menu data of the drawing: what the workbench's menu offers for a box or circle, a
// line and a module frame.
import type { ModelRef } from '../../common/references';
import { menuContextText, NO_MENU } from '../overlay/menuContext';
import type { Note } from '../overlay/notes';
import { shownId } from './flowTable';
import { isFlowKind, type NodeKind } from './graph';

export const NO_MENU_TEXT = JSON.stringify(NO_MENU);

/** The reference of a node: flows as microflows (nanoflows too), entities as entities, enumerations none. */
export function nodeRef(id: string, kind: NodeKind): ModelRef | undefined {
  if (isFlowKind(kind)) return { kind: 'microflow', name: shownId(id) };
  if (kind === 'enumeration') return undefined;
  return { kind: 'entity', name: id };
}

export function nodeMenu(node: { id: string; kind: NodeKind; module: string }, notes: readonly Note[], focused: boolean): string {
  const section = isFlowKind(node.kind) ? 'flowBox' : node.kind === 'enumeration' ? 'enumeration' : 'entity';
  return menuContextText({ section, ref: nodeRef(node.id, node.kind), name: shownId(node.id), notes, module: node.module, focused });
}

export function lineMenu(line: { id: string; kind: string }): string {
  if (line.kind !== 'association') return NO_MENU_TEXT;
  return menuContextText({ section: 'association', name: line.id.slice('association:'.length) });
}

export function moduleMenu(module: string): string {
  return menuContextText({ section: 'module', name: module, module });
}
