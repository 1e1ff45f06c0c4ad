// Which open panel shows a diagram that can be exported, and whether it is the active editor:
// the key `qap.diagramActive` offers the export commands in the palette only then.
import * as vscode from 'vscode';
import type { Drawing } from '../../common/drawing';

export const DIAGRAM_VIEWS: ReadonlySet<string> = new Set(['qap.domainModel', 'qap.flow', 'qap.page']);
export const DIAGRAM_ACTIVE = 'qap.diagramActive';

export interface DiagramPanel {
  readonly panel: vscode.WebviewPanel;
  readonly context: vscode.ExtensionContext;
  /** The view's drawing, or the sentence why there is none. */
  drawing(): Promise<Drawing | string>;
}

const open = new Set<DiagramPanel>();
let keyValue: boolean | undefined;

/** The diagram panel whose tab is the active editor, if any. */
export function activeDiagram(): DiagramPanel | undefined {
  for (const candidate of open) if (candidate.panel.active) return candidate;
  return undefined;
}

function updateKey(): void {
  const value = activeDiagram() !== undefined;
  if (value === keyValue) return;
  keyValue = value;
  void vscode.commands.executeCommand('setContext', DIAGRAM_ACTIVE, value);
}

/** Follows a new panel while it is open, when its view draws a diagram. */
export function followDiagramPanel(target: DiagramPanel): void {
  if (!DIAGRAM_VIEWS.has(target.panel.viewType)) return;
  open.add(target);
  target.panel.onDidChangeViewState(updateKey);
  target.panel.onDidDispose(() => {
    open.delete(target);
    updateKey();
  });
  updateKey();
}
