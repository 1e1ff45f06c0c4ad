// Small builders that keep the sample's model readable; every record they make is written to the
// data files as plain JSON, which the stand-in reads.

/** An attribute: type String, Integer, Long, Decimal, Boolean, DateTime, AutoNumber, Enumeration, HashString, Binary. */
export function attr(name, type, options = {}) {
  const out = { name, type };
  if (type === 'String' || type === 'HashString') out.length = options.length ?? 200;
  if (options.enumeration) out.enumeration = options.enumeration;
  if (options.required) out.required = true;
  if (options.unique) out.unique = true;
  if (options.calculatedBy) out.calculatedBy = options.calculatedBy;
  if (options.default !== undefined) out.default = String(options.default);
  if (options.doc) out.documentation = options.doc;
  return out;
}

export const enumAttr = (name, enumeration, options = {}) => attr(name, 'Enumeration', { ...options, enumeration });

export function entity(name, kind, attributes, options = {}) {
  const out = { name, kind, documentation: options.doc ?? '' };
  if (options.extends) out.extends = options.extends;
  out.attributes = attributes;
  if (options.handlers) out.eventHandlers = options.handlers;
  out.accessRules = options.rules ?? [];
  return out;
}

export const handler = (moment, event, microflow, raiseError = false) => ({ moment, event, microflow, raiseError });

/**
 * An entity access rule. `rights` holds the letters c, r, w, d; members not named in `members`
 * get `memberDefault` (ReadWrite with w, ReadOnly with r, else None).
 */
export function rule(roles, rights, options = {}) {
  const read = rights.includes('r');
  const write = rights.includes('w');
  const memberDefault = options.memberDefault ?? (write ? 'ReadWrite' : read ? 'ReadOnly' : 'None');
  return {
    roles,
    create: rights.includes('c'),
    read,
    write,
    delete: rights.includes('d'),
    xpath: options.xpath ?? '',
    defaultMemberAccess: memberDefault,
    members: options.members ?? {},
  };
}

export const assoc = (name, from, to, options = {}) => ({
  name,
  from,
  to,
  type: options.set ? 'ReferenceSet' : 'Reference',
  owner: options.both ? 'Both' : 'Default',
});

export const enumeration = (name, values, options = {}) => ({
  name,
  folder: options.folder ?? '',
  documentation: options.doc ?? '',
  values: values.map(([value, caption]) => ({ name: value, caption: caption ?? value })),
});

/** A flow step; `at` places it where it stands in Studio Pro ([x, y] centre, sizes by kind). */
export function step(id, kind, summary, options = {}) {
  const out = { id, kind };
  for (const key of ['category', 'activity']) if (options[key]) out[key] = options[key];
  out.summary = summary;
  if (options.action) out.action = options.action;
  if (options.values) out.values = Object.entries(options.values).map(([name, value]) => ({ name, value }));
  for (const key of ['output', 'color', 'parent', 'calls', 'documentation', 'expression', 'returnValue'])
    if (options[key] !== undefined) out[key] = options[key];
  if (options.disabled) out.disabled = true;
  if (options.technical) out.technical = true;
  if (options.entities) out.entities = options.entities;
  if (options.at) {
    const [x, y, width, height] = options.at;
    const size = { start: 20, end: 20, 'error-end': 20, break: 20, continue: 20, merge: 40, decision: 60 };
    const side = size[kind];
    out.layout = { x, y, width: width ?? side ?? 120, height: height ?? side ?? 60 };
  }
  return out;
}

export const start = (options) => step('start', 'start', 'Start', options);
export const end = (id, options = {}) => step(id, 'end', options.returnValue ? `Return ${options.returnValue}` : 'End', options);
export const act = (id, activity, summary, options = {}) => step(id, 'action', summary, { ...options, activity });
export const decision = (id, summary, expression, options = {}) => step(id, 'decision', summary, { ...options, expression });
export const merge = (id, options) => step(id, 'merge', 'Merge', options);

export function flow(name, kind, options, steps, connections, notes = []) {
  const out = { name, kind, folder: options.folder ?? '' };
  if (options.excluded) out.excluded = true;
  out.documentation = options.doc ?? '';
  out.parameters = (options.params ?? []).map(([paramName, type, at]) => {
    const parameter = { name: paramName, type };
    if (at) parameter.layout = { x: at[0], y: at[1], width: 30, height: 30 };
    return parameter;
  });
  out.returns = options.returns ?? '';
  out.allowedRoles = options.roles ?? [];
  if (options.securityError) out.securityError = options.securityError;
  if (options.readError) out.readError = options.readError;
  out.steps = steps;
  out.connections = connections.map(([from, to, extra = {}]) => {
    const connection = { from, to };
    if (extra.label) connection.label = extra.label;
    if (extra.error) connection.error = extra.error;
    if (extra.layout) connection.layout = extra.layout;
    return connection;
  });
  out.notes = notes;
  return out;
}

/** A widget: type key, optional name, settings as an object, and children. */
export function w(type, name, properties = {}, children = [], extra = {}) {
  const out = { type };
  if (extra.widgetId) out.widgetId = extra.widgetId;
  if (name) out.name = name;
  out.properties = properties;
  if (extra.opens) out.opens = extra.opens;
  if (extra.entities) out.entities = extra.entities;
  if (extra.partial) out.partial = true;
  out.children = children;
  return out;
}

export const opens = (type, name) => [{ type, name }];

export function page(name, kind, options, widgets) {
  const out = { name, kind, folder: options.folder ?? '' };
  if (options.excluded) out.excluded = true;
  out.documentation = options.doc ?? '';
  if (options.layout) out.layout = options.layout;
  out.title = options.title ?? '';
  out.parameters = (options.params ?? []).map(([paramName, type]) => ({ name: paramName, type }));
  out.properties = options.properties ?? {};
  out.allowedRoles = options.roles ?? [];
  if (options.securityError) out.securityError = options.securityError;
  out.widgets = widgets;
  return out;
}

export function doc(name, type, options = {}) {
  return {
    name,
    type,
    folder: options.folder ?? '',
    documentation: options.doc ?? '',
    properties: options.properties ?? {},
    parameters: options.params ?? [],
    mapping: options.mapping ?? [],
    resources: options.resources ?? [],
    roles: options.roles ?? [],
    links: options.links ?? [],
    code: options.code ?? [],
  };
}

/** A mapping or JSON structure element: [text, entity or null, children]. */
export function el(text, entityName, children = []) {
  const out = { text };
  if (entityName) out.entity = entityName;
  out.children = children;
  return out;
}

export const other = (name, type, folder = '') => ({ name, type, folder });

export function module(name, origin, parts) {
  const out = { name, origin };
  if (parts.source) out.source = parts.source;
  out.roles = (parts.roles ?? []).map(([roleName, description]) => ({ name: roleName, description }));
  for (const key of ['entities', 'associations', 'enumerations', 'flows', 'pages', 'documents', 'others'])
    out[key] = parts[key] ?? [];
  return out;
}
