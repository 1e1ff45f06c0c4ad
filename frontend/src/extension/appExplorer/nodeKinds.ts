// What each kind of node in qap's project tree looks like in the App Explorer and which command
// opens it. Kinds are the lower-case words of the tree answer.

export interface NodeKind {
  readonly icon: string;
  readonly label: string;
  /** The colour word; the icon takes the theme colour "charts." + colour. */
  readonly color?: string;
  /** The command a click runs with the project, the qualified name and the kind. */
  readonly open?: string;
}

const DOMAIN_MODEL = 'qap.openDomainModel';
const FLOW = 'qap.openMicroflow';
const PAGE = 'qap.openPage';
const DOCUMENT = 'qap.openDocument';

const KINDS: Readonly<Record<string, NodeKind>> = {
  domainmodel: { icon: 'type-hierarchy', label: 'Domain model', color: 'blue', open: DOMAIN_MODEL },
  entity: { icon: 'symbol-class', label: 'Entity', color: 'blue', open: DOMAIN_MODEL },
  enumeration: { icon: 'symbol-enum', label: 'Enumeration', color: 'blue', open: DOMAIN_MODEL },
  folder: { icon: 'folder', label: 'Folder', color: 'yellow' },
  microflow: { icon: 'server-process', label: 'Microflow', color: 'purple', open: FLOW },
  nanoflow: { icon: 'zap', label: 'Nanoflow', color: 'purple', open: FLOW },
  workflow: { icon: 'git-merge', label: 'Workflow', color: 'purple' },
  page: { icon: 'browser', label: 'Page', color: 'green', open: PAGE },
  pagetemplate: { icon: 'file-symlink-file', label: 'Page template', color: 'green' },
  layout: { icon: 'layout', label: 'Layout', color: 'green', open: PAGE },
  snippet: { icon: 'symbol-snippet', label: 'Snippet', color: 'green', open: PAGE },
  buildingblock: { icon: 'extensions', label: 'Building block', color: 'green', open: PAGE },
  constant: { icon: 'symbol-constant', label: 'Constant', open: DOCUMENT },
  javaaction: { icon: 'symbol-method', label: 'Java action', color: 'purple', open: DOCUMENT },
  javascriptaction: { icon: 'symbol-event', label: 'JavaScript action', color: 'purple', open: DOCUMENT },
  imagecollection: { icon: 'file-media', label: 'Image collection' },
  jsonstructure: { icon: 'json', label: 'JSON structure', color: 'orange', open: DOCUMENT },
  importmapping: { icon: 'arrow-down', label: 'Import mapping', color: 'orange', open: DOCUMENT },
  exportmapping: { icon: 'arrow-up', label: 'Export mapping', color: 'orange', open: DOCUMENT },
  scheduledevent: { icon: 'clock', label: 'Scheduled event', open: DOCUMENT },
  queue: { icon: 'list-ordered', label: 'Task queue', open: DOCUMENT },
  restclient: { icon: 'cloud-download', label: 'Consumed REST service', color: 'orange' },
  publishedrestservice: { icon: 'globe', label: 'Published REST service', color: 'orange', open: DOCUMENT },
  odataclient: { icon: 'cloud-download', label: 'Consumed OData service', color: 'orange' },
  odataservice: { icon: 'cloud-upload', label: 'Published OData service', color: 'orange' },
  businesseventservice: { icon: 'broadcast', label: 'Business event service', color: 'orange' },
  databaseconnection: { icon: 'plug', label: 'Database connection', color: 'orange' },
};

/** The kind's look; any other word is a plain file labelled by the word itself. */
export function nodeKind(type: string): NodeKind {
  return Object.hasOwn(KINDS, type) ? KINDS[type] : { icon: 'file', label: type };
}

/** The document kinds that the document view shows. */
export const DOCUMENT_KINDS: readonly string[] = Object.keys(KINDS).filter((kind) => KINDS[kind].open === DOCUMENT);

/** The theme colour id of a colour word. */
export function chartColor(color: string | undefined): string | undefined {
  return color ? `charts.${color}` : undefined;
}
