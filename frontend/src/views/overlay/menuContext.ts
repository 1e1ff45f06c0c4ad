// The context-menu data of the views' elements (`data-vscode-context`): the frame merges the
// records of an element and its ancestors, inner ones winning, and the workbench picks the menu
// entries by these keys. Keys without a value are left out.
//
//   box.setAttribute('data-vscode-context', menuContextText({ section: 'entity', ref, name, notes: overlay.on(ref), module }));
import { referenceText, type ModelRef } from '../../common/references';
import type { Note } from './notes';

export interface MenuContextParts {
  /** `webviewSection`: the kind of element, as each view names it. */
  readonly section?: string;
  readonly ref?: ModelRef;
  /** `qapName`: the name "Copy Name" copies. */
  readonly name?: string;
  /** The overlay's notes on the reference; a plan note among them makes it `qapPlanned`. */
  readonly notes?: readonly Note[];
  readonly module?: string;
  /** `qapCalls`: the flow a step calls. */
  readonly calls?: string;
  /** `qapEntity`: an entity a step uses. */
  readonly entity?: string;
  /** `qapFocused`: the domain model shows only this element and its links. */
  readonly focused?: boolean;
  /** `qapOpensType`, `qapOpensName`: what a widget opens. */
  readonly opensType?: string;
  readonly opensName?: string;
}

export type MenuContext = Readonly<Record<string, string | boolean>>;

/** The record for an element that offers no menu entries. */
export const NO_MENU: MenuContext = { preventDefaultContextMenuItems: true };

export function menuContext(parts: MenuContextParts): MenuContext {
  const { ref } = parts;
  const step = ref?.kind === 'step';
  const entries: Record<string, string | boolean | undefined> = {
    webviewSection: parts.section,
    preventDefaultContextMenuItems: true,
    qapName: parts.name,
    qapRef: ref && referenceText(ref),
    qapKind: ref?.kind,
    qapRefName: ref?.name,
    qapStep: step ? ref.step : undefined,
    qapHint: step ? ref.hint : undefined,
    qapModule: parts.module,
    qapPlanned: parts.notes?.some((note) => note.layer === 'plan'),
    qapCalls: parts.calls,
    qapEntity: parts.entity,
    qapFocused: parts.focused,
    qapOpensType: parts.opensType,
    qapOpensName: parts.opensName,
  };
  const context: Record<string, string | boolean> = {};
  for (const [key, value] of Object.entries(entries)) {
    if (value !== undefined && value !== '' && value !== false) context[key] = value;
  }
  return context;
}

/** The attribute's text. */
export function menuContextText(parts: MenuContextParts): string {
  return JSON.stringify(menuContext(parts));
}
