// The app security view: the user roles of the app and the module roles each of them has, as a
// grid, as lanes, and with the security settings and demo users.
import { startMessageLoop } from '../shared/messageLoop';
import { post, viewApi } from '../shared/viewApi';
import { AppSecurityView } from './appSecurityView';

viewApi();
const view = new AppSecurityView();
startMessageLoop((message) => view.handle(message));
post({ type: 'ready' });
