// The key dispatcher: built-in bindings with the manifest's laid over them.
import { keyText, type KeyPress } from '../base/keys';
import { evaluateWhen } from '../base/when';
import { workbenchParts } from '../browser/layoutParts';
import { reloadPage } from '../browser/page';
import { manifest } from '../contrib/manifest';
import { runCommand } from './commands';
import { contextKeys } from './contextKeys';
import { openCommandPalette } from './palette';

const editors = () => workbenchParts().editors;

const BUILT_IN: ReadonlyArray<readonly [string, () => void]> = [
  ['ctrl+shift+p', openCommandPalette],
  ['f1', openCommandPalette],
  ['ctrl+,', () => runCommand('workbench.action.openSettings')],
  ['ctrl+o', () => runCommand('vscode.openFolder')],
  ['ctrl+w', () => editors().closeActiveEditor()],
  ['ctrl+f4', () => editors().closeActiveEditor()],
  ['ctrl+tab', () => editors().nextEditor()],
  ['ctrl+shift+tab', () => editors().previousEditor()],
  ['ctrl+r', reloadPage],
];

const bindings = new Map<string, () => void>(BUILT_IN);
for (const binding of manifest.contributes.keybindings) {
  // The key is consumed even while the when clause is false.
  bindings.set(binding.key, () => {
    if (evaluateWhen(binding.when, contextKeys.snapshot())) runCommand(binding.command);
  });
}

/** Every bound key text; a view's frame prevents their default action, as `dispatchKey` does. */
export function boundKeyTexts(): string[] {
  return [...bindings.keys()];
}

/**
 * Runs the binding of the key press, if any, and reports whether the key was bound. A key event's
 * default action is prevented before its binding runs; a forwarded key record has none.
 */
export function dispatchKey(press: KeyPress & { preventDefault?(): void }): boolean {
  const action = bindings.get(keyText(press));
  if (!action) return false;
  press.preventDefault?.();
  action();
  return true;
}
