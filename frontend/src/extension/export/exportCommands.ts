// "Export Diagram…" and "Copy Diagram as Image": the active diagram's drawing, written as an SVG
// file here, then saved where the user chooses (as SVG or as PNG, by the name) or put on the
// clipboard as a PNG. PNGs are drawn at twice the screen's scale. Every failure is a sentence.
import * as vscode from 'vscode';
import type { Drawing } from '../../common/drawing';
import { COPIED_MS } from '../panels/menuActions';
import { PROGRESS_IN_WINDOW } from '../progress';
import { activeDiagram, type DiagramPanel } from './diagramPanels';
import { svgDocument } from './svgDocument';

export const EXPORT_FAILED = 'Could not export the diagram: ';
export const COPY_FAILED = 'Could not copy the diagram: ';
export const COPIED = 'Copied the diagram as an image';
export const EXPORTED_MS = 5000;
/** The format of the last export, suggested again. */
const FORMAT_KEY = 'exportFormat';

const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

/** The tab title as a file name that every system takes, with the extension. */
export function exportFileName(title: string, extension: 'svg' | 'png'): string {
  // eslint-disable-next-line no-control-regex
  const name = title.replace(/[\u0000-\u001f\u007f/\\:*?"<>|]+/g, '-').replace(/\s+/g, ' ').trim().replace(/^\.+/, '');
  return `${name || 'Diagram'}.${extension}`;
}

function messageOf(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure);
}

interface Document {
  readonly target: DiagramPanel;
  readonly drawing: Drawing;
  readonly svg: string;
}

export const PREPARING = 'Preparing the diagram…';

/** The active diagram as an SVG file; the sentence why not, or none when no diagram is active. */
async function activeDocument(): Promise<Document | string | undefined> {
  const target = activeDiagram();
  if (!target) return undefined;
  // A large diagram takes a moment to gather and write out.
  return vscode.window.withProgress({ location: PROGRESS_IN_WINDOW, title: PREPARING }, async () => {
    const drawing = await target.drawing();
    if (typeof drawing === 'string') return drawing;
    return { target, drawing, svg: await svgDocument(drawing, target.panel.title, nextTask) };
  });
}

/** Twice the screen's scale, within what the host draws (8). */
const pngScale = (drawing: Drawing) => Math.min(8, 2 * drawing.pixelRatio);

/** One export or copy at a time: a second press while the first is under way changes nothing. */
let busy = false;

async function once(run: () => Promise<void>): Promise<void> {
  if (busy) return;
  busy = true;
  try {
    await run();
  } finally {
    busy = false;
  }
}

export function exportDiagram(): Promise<void> {
  return once(async () => {
    const document = await activeDocument();
    if (document === undefined) return;
    if (typeof document === 'string') return void vscode.window.showErrorMessage(EXPORT_FAILED + document);
    const { target, drawing, svg } = document;
    const format = target.context.globalState.get(FORMAT_KEY) === 'png' ? 'png' : 'svg';
    let path: string | undefined;
    try {
      path = await vscode.window.saveImage({ name: exportFileName(target.panel.title, format), svg, scale: pngScale(drawing) });
    } catch (failure) {
      return void vscode.window.showErrorMessage(EXPORT_FAILED + messageOf(failure));
    }
    if (path === undefined) return;
    void target.context.globalState.update(FORMAT_KEY, /\.png$/i.test(path) ? 'png' : 'svg');
    vscode.window.setStatusBarMessage(`Exported the diagram to ${path}`, EXPORTED_MS);
  });
}

export function copyDiagramImage(): Promise<void> {
  return once(async () => {
    const document = await activeDocument();
    if (document === undefined) return;
    if (typeof document === 'string') return void vscode.window.showErrorMessage(COPY_FAILED + document);
    try {
      await vscode.env.clipboard.writeImage(document.svg, pngScale(document.drawing));
    } catch (failure) {
      return void vscode.window.showErrorMessage(COPY_FAILED + messageOf(failure));
    }
    vscode.window.setStatusBarMessage(COPIED, COPIED_MS);
  });
}

export function registerExportCommands(context: vscode.ExtensionContext): void {
  context.subscriptions.push(
    vscode.commands.registerCommand('qap.exportDiagram', exportDiagram),
    vscode.commands.registerCommand('qap.copyDiagramImage', copyDiagramImage),
  );
}
