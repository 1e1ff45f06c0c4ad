import { startStatusView } from '../shared/statusView';

startStatusView({ loading: 'Checking the plans against the model…' });
