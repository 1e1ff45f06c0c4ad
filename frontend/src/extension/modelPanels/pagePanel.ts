// The page structure panel: a page, layout, snippet or building block, and when the switch is
// on the layouts around it. Like the flow panel, it falls back to what it showed when a new
// target cannot be read.
import type * as vscode from 'vscode';
import { isErrorRecord } from '../qapRunner';
import { page, pageList } from '../queries';
import { withProject } from '../runContext';
import { BasePanel, type ViewMessage } from '../panels/basePanel';
import { withoutModule } from '../panels/names';
import { PanelTable } from '../panels/panelTable';
import { detailsWidth } from '../panels/storedValues';
import { FallbackTarget } from './fallbackTarget';
import { layoutChain } from './layoutChain';
import { followLink } from './openElement';
import { pageStructurePage } from './pageMarkup';
import { kindIcon, pickDocument } from './pickDocument';
import { storedShowLayout, storeShowLayout } from './storedValues';

const open = new PanelTable<PagePanel>();

export interface PageRef {
  readonly name: string;
  /** "page", "layout", "snippet" or "buildingblock". */
  readonly kind: string;
}

/** A page reference from a view's message, or none. */
export function asPageRef(value: unknown): PageRef | undefined {
  const { name, kind } = (value ?? {}) as { name?: unknown; kind?: unknown };
  if (typeof name !== 'string' || name === '') return undefined;
  return { name, kind: typeof kind === 'string' && kind !== '' ? kind : 'page' };
}

export class PagePanel extends BasePanel {
  /** What it should show, and what it showed last. */
  readonly ref: FallbackTarget<PageRef>;
  showLayout: boolean;

  constructor(context: vscode.ExtensionContext, project: vscode.Uri, target: PageRef) {
    super(context, project, {
      type: 'qap.page',
      title: withoutModule(target.name),
      script: 'page-webview.js',
      page: pageStructurePage,
      overlays: true,
      onClose: () => open.remove(project, this),
    });
    this.ref = new FallbackTarget(target);
    this.showLayout = storedShowLayout(context);
  }

  protected async receive(message: ViewMessage): Promise<void> {
    if (await followLink(this.context, this.project, message)) return;
    switch (message.type) {
      case 'showLayout':
        this.showLayout = message.on === true;
        storeShowLayout(this.context, this.showLayout);
        if (this.showLayout) await this.refresh();
        return;
      case 'choose':
        await openPage(this.context, this.project);
        return;
      case 'open':
        this.ref.current = asPageRef(message.ref) ?? this.ref.current;
        await this.refresh();
        return;
      default:
        await this.refresh();
    }
  }

  protected async read(): Promise<unknown> {
    const answer = await this.ref.read((ref) => withProject(this.context, this.project, (run) => page(run, ref.name, ref.kind)));
    if (isErrorRecord(answer)) return answer;
    this.retitle(answer);
    const showLayout = this.showLayout;
    const chain = showLayout
      ? await layoutChain(answer, (name) => withProject(this.context, this.project, (run) => page(run, name, 'layout')))
      : { layouts: null, error: null };
    return { type: 'page', page: answer ?? null, layouts: chain.layouts, showLayout, layoutError: chain.error, width: detailsWidth(this.context) };
  }
}

/** The document to open: the one named, else the user's pick (none when the pick is dismissed). */
async function pageToOpen(context: vscode.ExtensionContext, project: vscode.Uri, name?: string, kind = 'page'): Promise<PageRef | undefined> {
  if (name !== undefined && name !== '') return { name, kind: kind || 'page' };
  const picked = await pickDocument(context, project, 'Which page, layout, snippet or building block?', pageList, kindIcon);
  if (typeof picked?.qualifiedName !== 'string') return undefined;
  return { name: picked.qualifiedName, kind: typeof picked.kind === 'string' ? picked.kind : 'page' };
}

/** Opens the panel at the page, layout, snippet or building block; without a name, the user picks one first. */
export async function openPage(
  context: vscode.ExtensionContext,
  project: vscode.Uri,
  name?: string,
  kind = 'page',
): Promise<PagePanel | undefined> {
  const target = await pageToOpen(context, project, name, kind);
  if (!target) return undefined;
  return open.openFor(
    project,
    () => new PagePanel(context, project, target),
    (panel) => panel.post({ type: 'goTo', ref: target }),
  );
}
