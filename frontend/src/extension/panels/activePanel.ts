// The panel that was created or activated last: the context-menu commands act on it.

/** What a context-menu command needs of a panel. */
export interface MenuTarget {
  menu(action: string, context: Readonly<Record<string, unknown>>): Promise<void>;
}

let active: MenuTarget | undefined;

export function activePanel(): MenuTarget | undefined {
  return active;
}

export function makeActive(panel: MenuTarget): void {
  active = panel;
}

/** A panel going away stops being the active one; another one stays. */
export function leave(panel: MenuTarget): void {
  if (active === panel) active = undefined;
}
