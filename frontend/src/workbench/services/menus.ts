// Contributed menus as they stand against the context keys now.
import { cutIntoRuns, sortMenuEntries, splitGroup, type GroupedEntry } from '../base/menuOrder';
import { evaluateWhen, type ContextRecord } from '../base/when';
import type { ContextMenuGroup } from '../browser/contextMenu';
import { commandShortLabel } from '../contrib/commandInfo';
import { manifest } from '../contrib/manifest';
import { runCommand } from './commands';
import { contextKeys } from './contextKeys';

export type MenuEntry = GroupedEntry;

/** The entries of a contributed menu that are visible now, in display order. */
export function menuEntries(menuId: string, extraKeys: ContextRecord = {}): MenuEntry[] {
  const entries = manifest.contributes.menus[menuId] ?? [];
  const keys = contextKeys.snapshot(extraKeys);
  const visible = entries
    .filter((entry) => evaluateWhen(entry.when, keys))
    .map((entry) => ({ command: entry.command, ...splitGroup(entry.group) }));
  return sortMenuEntries(visible);
}

/** One context-menu group per run of one group; each entry runs its command with the arguments. */
export function contextMenuGroups(entries: readonly MenuEntry[], ...args: unknown[]): ContextMenuGroup[] {
  return cutIntoRuns(entries).map((run) =>
    run.map((entry) => ({ label: commandShortLabel(entry.command), run: () => runCommand(entry.command, ...args) })),
  );
}

/** Offered unless the first `commandPalette` entry for the command has a when clause that is false now. */
export function isInCommandPalette(commandId: string): boolean {
  const entry = manifest.contributes.menus.commandPalette?.find((candidate) => candidate.command === commandId);
  return !entry || evaluateWhen(entry.when, contextKeys.snapshot());
}
