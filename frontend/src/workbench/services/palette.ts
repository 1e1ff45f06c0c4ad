// The command palette: every contributed command offered now, and the workbench's two.
import { displayKeyText } from '../base/keys';
import { QuickInputWidget, type QuickInputItem } from '../browser/quickInput';
import { commandLabel } from '../contrib/commandInfo';
import { manifest } from '../contrib/manifest';
import { runCommand } from './commands';
import { isInCommandPalette } from './menus';

interface PaletteItem extends QuickInputItem {
  command: string;
}

function paletteItems(): PaletteItem[] {
  const { commands, keybindings } = manifest.contributes;
  const items: PaletteItem[] = commands
    .filter((entry) => isInCommandPalette(entry.command))
    .map((entry) => {
      const binding = keybindings.find((candidate) => candidate.command === entry.command);
      const item: PaletteItem = { label: commandLabel(entry.command), command: entry.command };
      if (binding) item.keys = displayKeyText(binding.key);
      return item;
    });
  items.push(
    { label: 'File: Open Folder...', keys: 'Ctrl+O', command: 'vscode.openFolder' },
    { label: 'Preferences: Open Settings', keys: 'Ctrl+,', command: 'workbench.action.openSettings' },
  );
  return items.sort((a, b) => a.label.localeCompare(b.label));
}

export function openCommandPalette(): void {
  const widget = new QuickInputWidget();
  widget.placeholder = 'Type the name of a command to run.';
  widget.items = paletteItems();
  widget.onAccept = (item) => {
    if (!item) return;
    widget.hide();
    runCommand((item as PaletteItem).command);
  };
  widget.show();
}
