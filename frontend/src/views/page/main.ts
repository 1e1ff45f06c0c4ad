import { startStatusView } from '../shared/statusView';

startStatusView();
