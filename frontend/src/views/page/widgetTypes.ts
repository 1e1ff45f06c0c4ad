// The widget types: the category that colours a widget's box and swatch, and the label the view
// shows for it. A type the table does not know is an "other" widget named after its widget id.
import type { Widget } from './pageModel';

export type Category = 'layout' | 'data' | 'input' | 'action' | 'content' | 'snippet' | 'other';

const TYPES: Readonly<Record<Category, Readonly<Record<string, string>>>> = {
  layout: {
    accordion: 'Accordion',
    column: 'Column',
    container: 'Container',
    controlbar: 'Control bar',
    customcontainer: 'Container',
    footer: 'Footer',
    group: 'Group',
    groupbox: 'Group box',
    header: 'Header',
    headercontent: 'Header',
    layoutgrid: 'Layout grid',
    layoutheader: 'Header',
    placeholder: 'Placeholder',
    region: 'Region',
    row: 'Row',
    scrollcontainer: 'Scroll container',
    scrollregion: 'Region',
    tabcontainer: 'Tab container',
    table: 'Table',
    tabpage: 'Tab page',
  },
  data: {
    datagrid: 'Data grid',
    dataview: 'Data view',
    gallery: 'Gallery',
    legacydatagrid: 'Data grid',
    listview: 'List view',
    template: 'Template',
    templategrid: 'Template grid',
    timeline: 'Timeline',
  },
  input: {
    barcodescanner: 'Barcode scanner',
    checkbox: 'Check box',
    combobox: 'Combo box',
    datefilter: 'Date filter',
    datepicker: 'Date picker',
    dropdown: 'Drop-down',
    dropdownfilter: 'Drop-down filter',
    dropdownsort: 'Drop-down sort',
    filemanager: 'File manager',
    filter: 'Filters',
    imageuploader: 'Image uploader',
    numberfilter: 'Number filter',
    radiobuttons: 'Radio buttons',
    rangeslider: 'Range slider',
    referenceselector: 'Reference selector',
    slider: 'Slider',
    switch: 'Switch',
    textarea: 'Text area',
    textbox: 'Text box',
    textfilter: 'Text filter',
  },
  action: {
    actionbutton: 'Button',
    customitem: 'Menu item',
    item: 'Item',
    linkbutton: 'Link button',
    menubar: 'Menu bar',
    navigationlist: 'Navigation list',
    navigationtree: 'Navigation tree',
    popupmenu: 'Pop-up menu',
    sidebartoggle: 'Sidebar toggle',
    simplemenubar: 'Simple menu bar',
  },
  content: {
    dynamicimage: 'Image',
    dynamictext: 'Text',
    htmlmessage: 'HTML message',
    image: 'Image',
    label: 'Label',
    markdown: 'Markdown',
    staticimage: 'Image',
    statictext: 'Text',
    title: 'Page title',
  },
  snippet: {
    snippetcall: 'Snippet',
  },
  other: {
    barchart: 'Bar chart',
    columnchart: 'Column chart',
    emptyplaceholder: 'When empty',
    events: 'Events',
    htmlelement: 'HTML element',
    linechart: 'Line chart',
    optionssourceassociationcustomcontent: 'Custom content',
    menutrigger: 'Menu trigger',
    tooltip: 'Tooltip',
    trigger: 'Trigger',
  },
};

interface TypeInfo {
  readonly category: Category;
  readonly label: string;
}

const BY_TYPE = new Map<string, TypeInfo>(
  Object.entries(TYPES).flatMap(([category, labels]) =>
    Object.entries(labels).map(([type, label]): [string, TypeInfo] => [type, { category: category as Category, label }]),
  ),
);

export function widgetCategory(widget: Pick<Widget, 'type'>): Category {
  return BY_TYPE.get(widget.type)?.category ?? 'other';
}

/** "Data grid"; for an unknown type the last part of its widget id (else the type), capitalised. */
export function widgetLabel(widget: Pick<Widget, 'type' | 'widgetId'>): string {
  const known = BY_TYPE.get(widget.type);
  if (known) return known.label;
  const word = widget.widgetId ? widget.widgetId.slice(widget.widgetId.lastIndexOf('.') + 1) : widget.type;
  return word ? word[0].toUpperCase() + word.slice(1) : '';
}
