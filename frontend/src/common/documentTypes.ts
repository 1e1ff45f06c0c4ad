// The names of the document types, as the App Explorer and the document view show them.

const LABELS: Readonly<Record<string, string>> = {
  domainmodel: 'Domain model',
  entity: 'Entity',
  folder: 'Folder',
  microflow: 'Microflow',
  nanoflow: 'Nanoflow',
  workflow: 'Workflow',
  page: 'Page',
  pagetemplate: 'Page template',
  layout: 'Layout',
  snippet: 'Snippet',
  buildingblock: 'Building block',
  enumeration: 'Enumeration',
  constant: 'Constant',
  javaaction: 'Java action',
  javascriptaction: 'JavaScript action',
  imagecollection: 'Image collection',
  jsonstructure: 'JSON structure',
  importmapping: 'Import mapping',
  exportmapping: 'Export mapping',
  scheduledevent: 'Scheduled event',
  queue: 'Task queue',
  restclient: 'Consumed REST service',
  publishedrestservice: 'Published REST service',
  odataclient: 'Consumed OData service',
  odataservice: 'Published OData service',
  businesseventservice: 'Business event service',
  databaseconnection: 'Database connection',
};

/** "Published REST service"; any other type as its key. */
export function typeLabel(type: string): string {
  return Object.hasOwn(LABELS, type) ? LABELS[type] : type;
}
