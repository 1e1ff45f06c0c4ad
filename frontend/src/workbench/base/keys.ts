// Key texts: "ctrl+shift+p" as the dispatcher looks it up, "Ctrl+Shift+P" as menus show it.

export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
  metaKey: boolean;
}

/** The lookup text of a key press. The Command key counts as Ctrl. */
export function keyText(press: KeyPress): string {
  return (
    (press.ctrlKey || press.metaKey ? 'ctrl+' : '') +
    (press.shiftKey ? 'shift+' : '') +
    (press.altKey ? 'alt+' : '') +
    press.key.toLowerCase()
  );
}

/** A binding's key text as shown: each word starts with a capital ("ctrl+t" is "Ctrl+T"). */
export function displayKeyText(text: string): string {
  return text.replace(/(^|\+)(\w)/g, (_match, before: string, letter: string) => before + letter.toUpperCase());
}

/** The keys of a shown key text, one per `kbd`. */
export function keyParts(text: string): string[] {
  return text.split('+');
}
