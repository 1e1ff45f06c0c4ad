// The details pane: the selected widget (what it is, its layout, what it opens and uses, its
// settings and MDL), or with nothing selected the document itself. Headings of empty lists are
// left out.
import { element, nameElement } from '../shared/dom';
import { kindLabel, type PageDocument, type Property, type Target, type Widget } from './pageModel';
import { countWidgets, everyWidget, openedLists, usedEntities, type OpenedLists } from './widgetIndex';
import { widgetLabel } from './widgetTypes';

export const PARTIAL_NOTE =
  'korvane cannot read this type of widget completely, so some details and widgets inside it may be missing.';

export interface DetailsHandlers {
  /** A page, snippet, microflow or nanoflow link. */
  open(target: Target): void;
  openLayout(name: string): void;
  openEntity(name: string): void;
  /** The close button: the selection goes. */
  close(): void;
}

const OPENED: readonly (readonly [keyof OpenedLists, string])[] = [
  ['page', 'Pages'],
  ['snippet', 'Snippets'],
  ['microflow', 'Microflows'],
  ['nanoflow', 'Nanoflows'],
];

export function widgetDetails(widget: Widget, handlers: DetailsHandlers): HTMLElement[] {
  const label = widgetLabel(widget);
  const close = element('button', 'close', '×');
  close.type = 'button';
  close.setAttribute('aria-label', 'Close');
  close.addEventListener('click', () => handlers.close());
  const parts: HTMLElement[] = [close, nameElement('h2', '', widget.name ?? label, 'lines')];
  parts.push(element('p', 'dim', widget.widgetId ? `${label} (${widget.widgetId})` : label));
  if (widget.around) parts.push(...section('Part of layout', [link(widget.around, () => handlers.openLayout(widget.around!))]));
  if (widget.partial) parts.push(element('p', 'dim', PARTIAL_NOTE));
  parts.push(...openedSections(openedLists([widget]), handlers));
  parts.push(...section('Properties', widget.properties.map(propertyRow)));
  parts.push(...entitySection(usedEntities([widget]), handlers));
  parts.push(...source(widget.source));
  return parts;
}

/** With nothing selected; `overlay` is the plans and annotations section of a page. */
export function documentDetails(page: PageDocument, overlay: readonly HTMLElement[], handlers: DetailsHandlers): HTMLElement[] {
  const parts: HTMLElement[] = [nameElement('h2', '', page.name, 'lines'), element('p', 'dim', `${kindLabel(page.kind)} ${page.qualifiedName}`)];
  if (page.documentation) parts.push(element('p', 'doc', page.documentation));
  parts.push(...overlay);
  if (page.layout) {
    const layout = page.layout;
    parts.push(...section('Layout', [link(layout, () => handlers.openLayout(layout))]));
  }
  parts.push(...section('Parameters', page.parameters.map((parameter) => row(`$${parameter.name}`, parameter.type, 'dim'))));
  const properties: Property[] = [];
  if (page.title) properties.push({ name: 'Title', value: page.title });
  properties.push(...page.properties, { name: 'Widgets', value: String(countWidgets(page.widgets)) });
  parts.push(...section('Properties', properties.map(propertyRow)));
  parts.push(...section('Visible for', page.roles.map((role) => element('div', 'attribute', role))));
  parts.push(...openedSections(openedLists(everyWidget(page.widgets)), handlers));
  parts.push(...entitySection(usedEntities(everyWidget(page.widgets)), handlers));
  parts.push(...source(page.source));
  return parts;
}

function openedSections(lists: OpenedLists, handlers: DetailsHandlers): HTMLElement[] {
  return OPENED.flatMap(([type, heading]) =>
    section(
      heading,
      lists[type].map((name) => link(name, () => handlers.open({ type, name }))),
    ),
  );
}

function entitySection(entities: readonly string[], handlers: DetailsHandlers): HTMLElement[] {
  return section(
    'Entities',
    entities.map((entity) => link(entity, () => handlers.openEntity(entity))),
  );
}

// Lines of MDL per block: a large page's MDL is thousands of lines, and only the blocks in view
// are laid out (the style sheet skips the others).
const SOURCE_LINES_PER_BLOCK = 100;

function source(text: string): HTMLElement[] {
  if (!text) return [];
  const pre = element('pre', 'source');
  const lines = text.split('\n');
  for (let start = 0; start < lines.length; start += SOURCE_LINES_PER_BLOCK) {
    const part = lines.slice(start, start + SOURCE_LINES_PER_BLOCK);
    const block = element('span', 'source-lines', part.join('\n') + (start + part.length < lines.length ? '\n' : ''));
    block.style.setProperty('--lines', String(part.length));
    pre.append(block);
  }
  return [element('h3', '', 'MDL'), pre];
}

/** A heading over its rows; nothing at all without rows. */
function section(heading: string, rows: readonly HTMLElement[]): HTMLElement[] {
  return rows.length ? [element('h3', '', heading), ...rows] : [];
}

function propertyRow(property: Property): HTMLElement {
  const made = element('div', 'attribute');
  made.append(nameElement('div', 'dim', property.name), element('div', 'value', property.value));
  return made;
}

function row(top: string, below: string, belowClass: string): HTMLElement {
  const made = element('div', 'attribute');
  made.append(element('div', '', top));
  if (below) made.append(element('div', belowClass, below));
  return made;
}

function link(name: string, open: () => void): HTMLElement {
  const made = element('div', 'attribute');
  const button = element('button', 'link', name);
  button.type = 'button';
  button.addEventListener('click', open);
  made.append(button);
  return made;
}
