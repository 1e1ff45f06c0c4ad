// The page structure view (`dist/page-webview.js`): the widget tree of a page, layout, snippet or
// building block as an outline and as nested boxes, in its panel `qap.page`.
import { listenViewKeys } from '../shared/keys';
import { startMessageLoop } from '../shared/messageLoop';
import { find } from '../shared/dom';
import { post, viewApi } from '../shared/viewApi';
import { PageView } from './pageView';

viewApi();
const view = new PageView(post);
listenViewKeys({
  search: find<HTMLInputElement>('#search'),
  beforeSearch: () => view.tree.show(),
  escape: () => view.clearSelection(),
  back: () => view.back(),
  letters: { T: () => view.tree.toggle(), L: () => view.toggleLayout() },
});
startMessageLoop((message) => view.receive(message));
view.overlay.addToggles(find('#toolbar'));
post({ type: 'ready' });
