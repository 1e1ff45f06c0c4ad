// The panel's messages to the view: the documents, navigation, menu choices, overlays, and the
// status of reading. Choices and width are taken only from the first model; later models keep
// what the user changed.
import { EXPORT_REQUEST, exportDiagram } from '../shared/diagramExport';
import type { ViewMessage } from '../shared/messageLoop';
import type { WidthSetter } from '../shared/resizer';
import { pause } from '../shared/slices';
import { setStatus, showError } from '../shared/status';
import { post } from '../shared/viewApi';
import { readChoices } from './choices';
import { readDomainModelInSlices, readUsageInSlices } from './documents';
import { isFlowId } from './flowTable';
import type { DomainModelView } from './view';

export function messageHandler(view: DomainModelView, setWidth: WidthSetter): (message: ViewMessage) => Promise<void> {
  const { state } = view;
  return async (message) => {
    switch (message.type) {
      case 'loading':
        setStatus('Reading the Mendix project…');
        return;
      case 'error':
        showError(String(message.message ?? ''), message.link);
        return;
      case 'model':
        await model(message);
        return;
      case 'usage':
        await usage(message);
        return;
      case 'goTo':
        if (typeof message.id === 'string') await view.navigate(message.id);
        return;
      case 'menu':
        await menu(String(message.action ?? ''), typeof message.name === 'string' ? message.name : '');
        return;
      case 'overlays':
        view.overlay.set(message.overlays);
        return;
      case EXPORT_REQUEST:
        return exportDiagram(post, message, view.frame.svg, { leftOut: view.exportParts });
      default:
        return;
    }
  };

  async function model(message: ViewMessage): Promise<void> {
    // For the benchmarks: from here to the drawing is the view's own work.
    performance.mark?.('domainModel:model');
    const document = await readDomainModelInSlices(message.model);
    await pause();
    const first = !state.hadModel;
    state.model = document;
    if (first) {
      state.hadModel = true;
      state.choices = readChoices(message.choices, document);
      view.showLegend(state.choices.legend);
      setWidth(message.width);
    }
    state.rebuildFlows();
    const modules = new Set(document.modules.map((module) => module.name));
    for (const name of [...state.choices.modules]) if (!modules.has(name)) state.choices.modules.delete(name);
    if (state.focus !== undefined && !state.knows(state.focus)) state.focus = undefined;
    if (state.selection !== undefined && !state.knows(state.selection) && !state.association(state.selection)) state.selection = undefined;
    setStatus('');
    view.updateControls();
    view.searchBox.run();
    // The controls and the search go over the whole model too: the page gets its turn.
    await pause();
    await view.redraw({ fit: first, settle: first });
    view.renewDetails();
  }

  async function usage(message: ViewMessage): Promise<void> {
    const given = message.usage !== null && message.usage !== undefined;
    const problem = typeof message.problem === 'string' ? message.problem : undefined;
    if (!given && problem === undefined && state.usage) return;
    const firstUsage = given && !state.hadUsage;
    if (given) {
      state.usage = await readUsageInSlices(message.usage);
      state.hadUsage = true;
      await pause();
    }
    state.problem = problem;
    view.renewUsageLine();
    if (!state.model) return;
    state.rebuildFlows();
    if (state.focus !== undefined && isFlowId(state.focus) && !state.flows.has(state.focus)) state.focus = undefined;
    view.searchBox.run();
    view.updateControls();
    if (state.choices.microflows || state.choices.nanoflows) await view.redraw({ fit: firstUsage });
    view.renewDetails();
  }

  async function menu(action: string, name: string): Promise<void> {
    if (!state.model || !name) return;
    if (action === 'module') {
      if (state.model.modules.some((module) => module.name === name)) await view.nav.showOnlyModule(name);
      return;
    }
    const id = view.nav.menuTarget(name);
    if (action === 'details') view.select(id);
    else if (action === 'focus') await view.nav.setFocus(id);
    else if (action === 'unfocus') await view.nav.setFocus(undefined);
  }
}
