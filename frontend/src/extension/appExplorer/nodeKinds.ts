// What each kind of node in qap's project tree looks like in the App Explorer and which command
// opens it. Kinds are the lower-case words of the tree answer.
import { typeLabel } from '../../common/documentTypes';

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

type KindLook = Omit<NodeKind, 'label'>;

const LOOKS: Readonly<Record<string, KindLook>> = {
  domainmodel: { icon: 'type-hierarchy', color: 'blue', open: DOMAIN_MODEL },
  entity: { icon: 'symbol-class', color: 'blue', open: DOMAIN_MODEL },
  enumeration: { icon: 'symbol-enum', color: 'blue', open: DOMAIN_MODEL },
  folder: { icon: 'folder', color: 'yellow' },
  microflow: { icon: 'server-process', color: 'purple', open: FLOW },
  nanoflow: { icon: 'zap', color: 'purple', open: FLOW },
  workflow: { icon: 'git-merge', color: 'purple' },
  page: { icon: 'browser', color: 'green', open: PAGE },
  pagetemplate: { icon: 'file-symlink-file', color: 'green' },
  layout: { icon: 'layout', color: 'green', open: PAGE },
  snippet: { icon: 'symbol-snippet', color: 'green', open: PAGE },
  buildingblock: { icon: 'extensions', color: 'green', open: PAGE },
  constant: { icon: 'symbol-constant', open: DOCUMENT },
  javaaction: { icon: 'symbol-method', color: 'purple', open: DOCUMENT },
  javascriptaction: { icon: 'symbol-event', color: 'purple', open: DOCUMENT },
  imagecollection: { icon: 'file-media' },
  jsonstructure: { icon: 'json', color: 'orange', open: DOCUMENT },
  importmapping: { icon: 'arrow-down', color: 'orange', open: DOCUMENT },
  exportmapping: { icon: 'arrow-up', color: 'orange', open: DOCUMENT },
  scheduledevent: { icon: 'clock', open: DOCUMENT },
  queue: { icon: 'list-ordered', open: DOCUMENT },
  restclient: { icon: 'cloud-download', color: 'orange' },
  publishedrestservice: { icon: 'globe', color: 'orange', open: DOCUMENT },
  odataclient: { icon: 'cloud-download', color: 'orange' },
  odataservice: { icon: 'cloud-upload', color: 'orange' },
  businesseventservice: { icon: 'broadcast', color: 'orange' },
  databaseconnection: { icon: 'plug', color: 'orange' },
};

/** The kind's look; any other word is a plain file labelled by the word itself. */
export function nodeKind(type: string): NodeKind {
  const look = Object.hasOwn(LOOKS, type) ? LOOKS[type] : { icon: 'file' };
  return { ...look, label: typeLabel(type) };
}

/** The document kinds that the document view shows. */
export const DOCUMENT_KINDS: readonly string[] = Object.keys(LOOKS).filter((kind) => LOOKS[kind].open === DOCUMENT);

/** The theme colour id of a colour word. */
export function chartColor(color: string | undefined): string | undefined {
  return color ? `charts.${color}` : undefined;
}
