// The domain model view's script (dist/webview.js): the diagram and graph of the project's
// entities, with the side panel and the details, talking only to its panel. A page without the
// drawing's markup still says it is ready and shows the panel's reading and failures.
import { find } from '../shared/dom';
import { startStatusView } from '../shared/statusView';
import { startDomainModelView } from './start';

if (find('#diagram')) startDomainModelView();
else startStatusView();
