// The domain model panel: the project's entities and associations, with the usage of entities by
// flows read alongside, and the element to go to once a model has arrived.
import type * as vscode from 'vscode';
import { isErrorRecord } from '../qapRunner';
import { domainModel, entityUsage } from '../queries';
import { withProject } from '../runContext';
import { BasePanel, type ViewMessage } from '../panels/basePanel';
import { projectName } from '../panels/names';
import { PanelTable } from '../panels/panelTable';
import { detailsWidth } from '../panels/storedValues';
import { domainModelPage } from './domainModelMarkup';
import { openFlow } from './flowPanel';
import { storeChoices, storedChoices } from './storedValues';

const open = new PanelTable<DomainModelPanel>();

export class DomainModelPanel extends BasePanel {
  loaded = false;
  target: string | undefined;
  usageRun = 0;

  constructor(context: vscode.ExtensionContext, project: vscode.Uri) {
    super(context, project, {
      type: 'qap.domainModel',
      title: projectName(project),
      script: 'webview.js',
      page: domainModelPage,
      overlays: true,
      onClose: () => open.remove(project, this),
    });
  }

  /** Goes to the element now when a model is shown, else after the next read. */
  goTo(id: string): void {
    if (this.loaded) this.post({ type: 'goTo', id });
    else this.target = id;
  }

  protected async receive(message: ViewMessage): Promise<void> {
    switch (message.type) {
      case 'choices':
        storeChoices(this.context, this.project, message.choices);
        return;
      case 'openFlow':
        if (typeof message.name === 'string') await openFlow(this.context, this.project, message.name);
        return;
      default:
        await this.refresh();
    }
  }

  protected async read(): Promise<unknown> {
    const model = await withProject(this.context, this.project, domainModel);
    if (isErrorRecord(model)) return model;
    this.loaded = true;
    return { type: 'model', model, choices: storedChoices(this.context, this.project), width: detailsWidth(this.context) };
  }

  /** A kept element is gone to right after the model, and the usage follows each model. */
  protected override posted(result: unknown): void {
    if (isErrorRecord(result)) return;
    if (this.target !== undefined) {
      this.post({ type: 'goTo', id: this.target });
      this.target = undefined;
    }
    void this.readUsage();
  }

  /** Only the latest usage read of a panel that is still open is posted. */
  private async readUsage(): Promise<void> {
    const run = ++this.usageRun;
    this.post({ type: 'usage', usage: null, problem: null });
    const usage = await withProject(this.context, this.project, entityUsage);
    if (!open.holds(this.project, this) || run !== this.usageRun) return;
    if (isErrorRecord(usage)) this.post({ type: 'usage', usage: null, problem: usage.message });
    else this.post({ type: 'usage', usage, problem: null });
  }
}

export function openDomainModel(context: vscode.ExtensionContext, project: vscode.Uri, elementId?: string): DomainModelPanel {
  const panel = open.openFor(project, () => new DomainModelPanel(context, project));
  if (elementId !== undefined && elementId !== '') panel.goTo(elementId);
  return panel;
}
