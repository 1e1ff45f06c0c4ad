// The flow panel: one microflow or nanoflow at a time, picked by the user when none is named. A
// flow that cannot be read leaves the panel on the one it showed, so Refresh shows that again.
import type * as vscode from 'vscode';
import { isErrorRecord } from '../qapRunner';
import { flow, flowList } from '../queries';
import { withProject } from '../runContext';
import { flowLayoutSetting } from '../settings';
import { BasePanel, type ViewMessage } from '../panels/basePanel';
import { withoutModule } from '../panels/names';
import { PanelTable } from '../panels/panelTable';
import { detailsWidth } from '../panels/storedValues';
import { FallbackTarget } from './fallbackTarget';
import { followLink } from './openElement';
import { flowPage } from './flowMarkup';
import { kindIcon, pickDocument } from './pickDocument';
import { flowMode } from './storedValues';

const open = new PanelTable<FlowPanel>();

export class FlowPanel extends BasePanel {
  /** The qualified name of the flow it should show, and of the one it showed last. */
  readonly flow: FallbackTarget<string>;

  constructor(context: vscode.ExtensionContext, project: vscode.Uri, flowName: string) {
    super(context, project, {
      type: 'qap.flow',
      title: withoutModule(flowName),
      script: 'flow-webview.js',
      page: flowPage,
      overlays: true,
      onClose: () => open.remove(project, this),
    });
    this.flow = new FallbackTarget(flowName);
  }

  protected async receive(message: ViewMessage): Promise<void> {
    switch (message.type) {
      case 'entity':
        await followLink(this.context, this.project, message);
        return;
      case 'mode':
        flowMode.store(this.context, message.mode);
        return;
      case 'choose':
        await openFlow(this.context, this.project);
        return;
      case 'open':
        if (typeof message.name === 'string' && message.name !== '') this.flow.current = message.name;
        await this.refresh();
        return;
      default:
        await this.refresh();
    }
  }

  protected async read(): Promise<unknown> {
    const answer = await this.flow.read((name) => withProject(this.context, this.project, (run) => flow(run, name)));
    if (isErrorRecord(answer)) return answer;
    this.retitle(answer);
    return {
      type: 'flow',
      flow: answer ?? null,
      mode: flowMode.get(this.context),
      layout: flowLayoutSetting(),
      width: detailsWidth(this.context),
    };
  }
}

/** The flow to open: the one named, else the user's pick (none when the pick is dismissed). */
async function flowToOpen(context: vscode.ExtensionContext, project: vscode.Uri, name?: string): Promise<string | undefined> {
  if (name !== undefined && name !== '') return name;
  const picked = await pickDocument(context, project, 'Which microflow or nanoflow?', flowList, kindIcon);
  return typeof picked?.qualifiedName === 'string' ? picked.qualifiedName : undefined;
}

/** Opens the panel at the flow; without a name, the user picks one first. */
export async function openFlow(context: vscode.ExtensionContext, project: vscode.Uri, name?: string): Promise<FlowPanel | undefined> {
  const target = await flowToOpen(context, project, name);
  if (target === undefined) return undefined;
  return open.openFor(
    project,
    () => new FlowPanel(context, project, target),
    (panel) => panel.post({ type: 'goTo', name: target }),
  );
}
