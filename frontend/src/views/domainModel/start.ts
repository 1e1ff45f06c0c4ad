// Starting the view: the view API, the view with its frame and parts, the details resizer, the
// keys, the message loop, and "ready" to the panel, in that order.
import type { WorkerFactory } from '../shared/elkLayout';
import { listenViewKeys } from '../shared/keys';
import { startMessageLoop, type MessageLoop } from '../shared/messageLoop';
import { attachResizer } from '../shared/resizer';
import { post, viewApi } from '../shared/viewApi';
import { messageHandler } from './messages';
import { DomainModelView } from './view';

export function startDomainModelView(options: { readonly makeWorker?: WorkerFactory } = {}): { view: DomainModelView; loop: MessageLoop } {
  viewApi();
  const view = new DomainModelView(options);
  const setWidth = attachResizer((width) => post({ type: 'width', width }));
  listenViewKeys({
    search: view.searchBox.input,
    escapeClearsSearchAnywhere: true,
    escape: () => {
      if (view.state.selection !== undefined) view.select(undefined);
      else if (view.state.focus !== undefined) void view.nav.setFocus(undefined);
    },
  });
  view.updateControls();
  view.renewUsageLine();
  // Reading the usage again posts an empty one first: behind a long drawing both wait, and only
  // the newer counts.
  const loop = startMessageLoop(messageHandler(view, setWidth), new Set(['usage']));
  post({ type: 'ready' });
  return { view, loop };
}
