// The microflow and nanoflow view: one flow at a time, in Logic or Details mode, laid out by ELK
// or where Studio Pro keeps its steps, with a back history through the flows it calls.
import { DiagramFrame } from '../shared/diagramFrame';
import { find } from '../shared/dom';
import { listenViewKeys } from '../shared/keys';
import { startMessageLoop } from '../shared/messageLoop';
import { attachResizer } from '../shared/resizer';
import { post, viewApi } from '../shared/viewApi';
import { OverlayLayer } from '../overlay/overlayLayer';
import { FlowView } from './flowView';
import { FlowLayouts } from './layout';
import { flowMessageHandler } from './messages';
import { cachedMeasure } from './textWidths';

viewApi();
let view: FlowView | undefined;
const overlay = new OverlayLayer(post, () => view?.overlaysChanged());
const frame = new DiagramFrame({ onBackgroundClick: () => view?.select(undefined) });
view = new FlowView({ frame, layouts: new FlowLayouts(cachedMeasure()), overlay, post });
const flowView = view;

const on = (selector: string, action: () => void) => find(selector)?.addEventListener('click', action);
on('#logic', () => flowView.setMode('logic'));
on('#details-mode', () => flowView.setMode('details'));
on('#auto-layout', () => flowView.setLayout('auto'));
on('#studio-layout', () => flowView.setLayout('studio-pro'));
on('#fold', () => flowView.fold());
on('#fit', () => flowView.fit());
on('#back', () => flowView.back());
on('#choose', () => post({ type: 'choose' }));
on('#refresh', () => post({ type: 'refresh' }));
const setWidth = attachResizer((width) => post({ type: 'width', width }));
listenViewKeys({
  escape: () => flowView.select(undefined),
  back: () => flowView.back(),
  letters: { D: () => flowView.toggleMode(), L: () => flowView.toggleLayout() },
});
startMessageLoop(flowMessageHandler({ view: flowView, overlay, setWidth }));
overlay.addToggles(find('#toolbar'));
flowView.renewDetails();
post({ type: 'ready' });
