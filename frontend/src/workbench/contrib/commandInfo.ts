// What the manifest says about one command: its label and its icon.
import { manifest } from './manifest';

const byId = new Map(manifest.contributes.commands.map((entry) => [entry.command, entry]));

/** "QAP: Open Domain Model"; a command the manifest does not list is labelled by its id. */
export function commandLabel(id: string): string {
  const entry = byId.get(id);
  return entry ? `${entry.category}: ${entry.title}` : id;
}

/** The label as menus and buttons show it, without a leading "QAP: ". */
export function commandShortLabel(id: string): string {
  const label = commandLabel(id);
  return label.startsWith('QAP: ') ? label.slice('QAP: '.length) : label;
}

/** The codicon name between the parentheses of the command's icon, if it has one. */
export function commandIconName(id: string): string | undefined {
  const icon = byId.get(id)?.icon;
  const match = icon ? /^\$\((.*)\)$/.exec(icon) : null;
  return match ? match[1] : undefined;
}
