// The domain model view's script (dist/webview.js): the diagram and graph of the project's
// entities, with the side panel and the details, talking only to its panel.
import { startDomainModelView } from './start';

startDomainModelView();
