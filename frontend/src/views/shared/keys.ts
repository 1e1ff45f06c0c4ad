// The keys all views share: Ctrl+F or Cmd+F selects the search field, Escape clears the search
// (else the view's selection), Alt+Left goes back, and single letters switch the view's toggles
// unless the user is typing. Each view passes only the parts it has.
//
//   listenViewKeys({ search: find('#search'), escape: () => select(undefined), back, letters: { L: toggleLayout } });

export interface ViewKeys {
  /** The view's search field. Escape clears it (and fires its `input` event) when it has text. */
  readonly search?: HTMLInputElement | null;
  /** Runs before Ctrl+F focuses the search: the page view shows its hidden tree there. */
  readonly beforeSearch?: () => void;
  /** Escape clears the search wherever the focus is (the domain model), not only in the field. */
  readonly escapeClearsSearchAnywhere?: boolean;
  /** Escape with no search text to clear: the view clears its selection. */
  readonly escape?: (event: KeyboardEvent) => void;
  /** Alt+Left. */
  readonly back?: () => void;
  /** Upper-case letter → its toggle, for presses without modifiers outside text fields. */
  readonly letters?: Readonly<Record<string, () => void>>;
}

/** Listens to the view's key presses until the returned function is called. */
export function listenViewKeys(keys: ViewKeys): () => void {
  const listener = (event: KeyboardEvent) => {
    // The frame hands Ctrl and Cmd presses to the workbench first; what it handled stays handled.
    if (!event.defaultPrevented && handleKey(keys, event)) event.preventDefault();
  };
  window.addEventListener('keydown', listener);
  return () => window.removeEventListener('keydown', listener);
}

function handleKey(keys: ViewKeys, event: KeyboardEvent): boolean {
  const { search } = keys;
  const command = event.ctrlKey || event.metaKey;
  if (command && !event.altKey && !event.shiftKey && event.key.toLowerCase() === 'f') {
    if (!search) return false;
    keys.beforeSearch?.();
    search.focus();
    search.select();
    return true;
  }
  if (event.key === 'Escape' && !command && !event.altKey) {
    if (search && search.value !== '' && (keys.escapeClearsSearchAnywhere || document.activeElement === search)) {
      search.value = '';
      search.dispatchEvent(new Event('input', { bubbles: true }));
      return true;
    }
    if (!keys.escape) return false;
    keys.escape(event);
    return true;
  }
  if (event.key === 'ArrowLeft' && event.altKey && !command && !event.shiftKey) {
    if (!keys.back) return false;
    keys.back();
    return true;
  }
  if (event.key.length === 1 && !command && !event.altKey && !event.shiftKey && !isTyping(event.target)) {
    const toggle = keys.letters?.[event.key.toUpperCase()];
    if (!toggle) return false;
    toggle();
    return true;
  }
  return false;
}

const NOT_TEXT = new Set(['checkbox', 'radio', 'button', 'submit', 'reset', 'range', 'color', 'file', 'image']);

/** Whether key presses on this target write text (a checkbox with the focus does not). */
export function isTyping(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  if (target instanceof HTMLInputElement) return !NOT_TEXT.has(target.type);
  return target.closest('textarea, select, [contenteditable]:not([contenteditable="false"])') !== null;
}
