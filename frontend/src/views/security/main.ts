// The module security view: who may open pages and run flows, and the access rules of entities.
import { startMessageLoop } from '../shared/messageLoop';
import { post, viewApi } from '../shared/viewApi';
import { SecurityView } from './securityView';

viewApi();
const view = new SecurityView();
startMessageLoop((message) => view.handle(message));
post({ type: 'ready' });
