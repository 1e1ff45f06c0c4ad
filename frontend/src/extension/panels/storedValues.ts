// What every panel keeps between sessions: the width of the details pane and which overlay
// layers are shown. Both are global, shared by all panel types. Values from a view are checked
// before they are stored.
import type * as vscode from 'vscode';

export interface OverlayShow {
  readonly plans: boolean;
  readonly annotations: boolean;
}

/** The stored width in pixels, or none for the view's default. */
export function detailsWidth(context: vscode.ExtensionContext): number | null {
  const width = context.globalState.get<unknown>('detailsWidth');
  return typeof width === 'number' && Number.isFinite(width) && width > 0 ? width : null;
}

/** A positive width is stored; none (a reset) removes it; anything else is ignored. */
export function storeDetailsWidth(context: vscode.ExtensionContext, width: unknown): void {
  if (width === null || width === undefined) void context.globalState.update('detailsWidth', undefined);
  else if (typeof width === 'number' && Number.isFinite(width) && width > 0) void context.globalState.update('detailsWidth', width);
}

/** Both layers are shown until the user hides one. */
export function overlayShow(context: vscode.ExtensionContext): OverlayShow {
  const stored = context.globalState.get<Partial<Record<keyof OverlayShow, unknown>>>('showOverlays');
  return { plans: stored?.plans !== false, annotations: stored?.annotations !== false };
}

/** The show flags a view asked for, as booleans; a missing flag counts as shown. */
export function storeOverlayShow(context: vscode.ExtensionContext, show: unknown): OverlayShow {
  const asked = (show ?? {}) as Partial<Record<keyof OverlayShow, unknown>>;
  const value = { plans: asked.plans !== false, annotations: asked.annotations !== false };
  void context.globalState.update('showOverlays', value);
  return value;
}
