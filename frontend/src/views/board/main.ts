import { startStatusView } from '../shared/statusView';

startStatusView({ loading: 'Reading the Mendix Portal…' });
