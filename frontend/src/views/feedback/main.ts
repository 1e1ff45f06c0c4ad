// The feedback view: what the app's users sent through its Feedback widget, as a filterable
// table with the details of one item beside it.
import { listenViewKeys } from '../shared/keys';
import { startMessageLoop } from '../shared/messageLoop';
import { attachResizer } from '../shared/resizer';
import { post, viewApi } from '../shared/viewApi';
import { FeedbackView, findFeedbackPage } from './feedbackView';

viewApi();
const page = findFeedbackPage();
const view = new FeedbackView(page, post);
const setWidth = attachResizer((width) => post({ type: 'width', width }));
listenViewKeys({ search: page.search, escape: () => view.select(undefined) });
startMessageLoop((message) => (message.type === 'width' ? setWidth(message.width) : view.receive(message)));
post({ type: 'ready' });
