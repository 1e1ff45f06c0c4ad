// The plans view: the plans of .qap/plans with their progress, one plan with every reference as
// qap checked it against the model, and the archived plans.
import { startMessageLoop } from '../shared/messageLoop';
import { post, viewApi } from '../shared/viewApi';
import { findPlansPage, PlansView } from './plansView';

viewApi();
const view = new PlansView(findPlansPage(), post);
startMessageLoop((message) => view.receive(message));
post({ type: 'ready' });
