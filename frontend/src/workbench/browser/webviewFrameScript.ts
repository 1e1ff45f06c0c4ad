// The script that every view's frame runs first: the VS Code web-view interface for the view
// script, and the paths of messages, state, context menus, keys and pointer presses to the
// workbench. The function is sent as its source text, so it must use nothing from outside itself.

interface WorkbenchHooks {
  __qapWebview(id: number, message: string): void;
  __qapWebviewState(id: number): string | undefined;
  __qapWebviewSetState(id: number, state: string): void;
  __qapWebviewMenu(id: number, x: number, y: number, context: string): void;
  __qapWebviewKey(press: { key: string; ctrlKey: boolean; shiftKey: boolean; altKey: boolean; metaKey: boolean }): boolean;
}

function frameMain(id: number): void {
  const workbench = window.parent as unknown as WorkbenchHooks & Window;
  const body = document.body;
  body.classList.add('vscode-dark');
  body.setAttribute('data-vscode-theme-kind', 'vscode-dark');
  body.setAttribute('data-vscode-theme-name', 'Dark Modern');

  const api = Object.freeze({
    postMessage(message: unknown): Promise<boolean> {
      workbench.__qapWebview(id, JSON.stringify(message));
      return Promise.resolve(true);
    },
    getState(): unknown {
      const text = workbench.__qapWebviewState(id);
      return text === undefined || text === null ? undefined : JSON.parse(text);
    },
    setState<T>(state: T): T {
      workbench.__qapWebviewSetState(id, JSON.stringify(state));
      return state;
    },
  });
  let acquired = false;
  Object.defineProperty(window, 'acquireVsCodeApi', {
    value() {
      if (acquired) throw new Error('An instance of the VS Code API has already been acquired');
      acquired = true;
      return api;
    },
  });

  window.addEventListener(
    'contextmenu',
    (event) => {
      const target = event.target instanceof Element ? event.target : null;
      if (target?.closest('input, textarea')) return;
      event.preventDefault();
      const texts: string[] = [];
      for (let element = target; element; element = element.parentElement) {
        const text = element.getAttribute('data-vscode-context');
        if (text !== null) texts.push(text);
      }
      if (!texts.length) return;
      const context: Record<string, unknown> = {};
      for (const text of texts.reverse()) {
        try {
          const record = JSON.parse(text);
          if (record && typeof record === 'object' && !Array.isArray(record)) Object.assign(context, record);
        } catch {
          // skipped: the other records still make the menu
        }
      }
      workbench.__qapWebviewMenu(id, event.clientX, event.clientY, JSON.stringify(context));
    },
    true,
  );

  window.addEventListener(
    'keydown',
    (event) => {
      if (!event.ctrlKey && !event.metaKey && event.key !== 'F1') return;
      const press = { key: event.key, ctrlKey: event.ctrlKey, shiftKey: event.shiftKey, altKey: event.altKey, metaKey: event.metaKey };
      if (workbench.__qapWebviewKey(press)) event.preventDefault();
    },
    true,
  );

  // A press in the view closes what is open in the workbench (a quick input, a menu).
  window.addEventListener(
    'pointerdown',
    () => {
      const focused = workbench.document.activeElement as HTMLElement | null;
      if (focused && focused !== workbench.document.body && focused.tagName !== 'IFRAME') focused.blur();
    },
    true,
  );
}

/** The frame script's text for the panel of this id. */
export function frameScript(id: number): string {
  return `(${frameMain.toString()})(${JSON.stringify(id)});`;
}
