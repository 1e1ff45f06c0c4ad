// The document view (`dist/doc-webview.js`): a constant, scheduled event, task queue, action,
// JSON structure, mapping or published REST service, in its panel `qap.document`.
import { listenViewKeys } from '../shared/keys';
import { startMessageLoop } from '../shared/messageLoop';
import { post, viewApi } from '../shared/viewApi';
import { DocumentView } from './documentView';

viewApi();
const view = new DocumentView(post);
listenViewKeys({ back: () => view.back() });
startMessageLoop((message) => view.receive(message));
post({ type: 'ready' });
