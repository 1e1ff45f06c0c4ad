// Page-wide handlers: every key press goes to the key dispatcher, and the browser's own context
// menu appears only over text fields.
import { dispatchKey } from './keybindings';

export function installDocumentHandlers(): void {
  document.addEventListener('keydown', (event) => {
    dispatchKey(event);
  });
  document.addEventListener('contextmenu', (event) => {
    const target = event.target;
    if (target instanceof Element && target.closest('input, textarea')) return;
    event.preventDefault();
  });
}
