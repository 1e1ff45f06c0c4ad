// The Inventory module: products, categories, warehouses and stock, and the suppliers from the
// suppliers' OData service.
import { act, assoc, attr, decision, doc, el, end, entity, enumAttr, enumeration, flow, merge, module, opens, other, page, rule, start, step, w } from './helpers.mjs';

const MANAGER = 'Inventory.Manager';
const CLERK = 'Inventory.Clerk';

const entities = [
  entity('Product', 'persistent', [
    attr('SKU', 'String', { length: 30, unique: true, required: true }),
    attr('Name', 'String', { required: true }),
    attr('Description', 'String', { length: 0 }),
    attr('Price', 'Decimal', { required: true }),
    enumAttr('Unit', 'Inventory.Unit', { default: 'Piece' }),
    attr('Discontinued', 'Boolean', { default: false }),
  ], { doc: 'Something we sell.', rules: [rule([MANAGER], 'crwd'), rule([CLERK], 'rw', { memberDefault: 'ReadOnly', members: { Description: 'ReadWrite' } })] }),
  entity('DigitalProduct', 'persistent', [
    attr('DownloadUrl', 'String', { length: 500 }),
    attr('LicenseKeyRequired', 'Boolean', { default: false }),
  ], { extends: 'Inventory.Product', rules: [rule([MANAGER], 'crwd'), rule([CLERK], 'r')] }),
  entity('ProductImage', 'persistent', [attr('Caption', 'String')], { extends: 'System.Image', rules: [rule([MANAGER], 'crwd'), rule([CLERK], 'r')] }),
  entity('Category', 'persistent', [
    attr('Name', 'String', { length: 100, required: true }),
    attr('SortOrder', 'Integer', { default: 0 }),
  ], { doc: 'Product categories, nested through Category_Parent.', rules: [rule([MANAGER], 'crwd'), rule([CLERK], 'r')] }),
  entity('Warehouse', 'persistent', [
    attr('Code', 'String', { length: 10, unique: true, required: true }),
    attr('Name', 'String', { length: 100 }),
    attr('Location', 'String'),
    attr('Active', 'Boolean', { default: true }),
  ], { rules: [rule([MANAGER], 'crwd'), rule([CLERK], 'r')] }),
  entity('StockLevel', 'persistent', [
    attr('Quantity', 'Integer', { required: true, default: 0 }),
    attr('ReorderLevel', 'Integer', { default: 10 }),
    attr('LastCounted', 'DateTime'),
  ], { rules: [rule([MANAGER], 'crwd'), rule([CLERK], 'rw', { xpath: '[Inventory.StockLevel_Warehouse/Inventory.Warehouse/Active = true()]', members: { ReorderLevel: 'ReadOnly' } })] }),
  entity('StockMovement', 'persistent', [
    attr('Quantity', 'Integer', { required: true }),
    attr('MovedOn', 'DateTime', { default: '[%CurrentDateTime%]' }),
    enumAttr('Type', 'Inventory.MovementType', { required: true }),
  ], { rules: [rule([MANAGER, CLERK], 'cr')] }),
  entity('Supplier', 'external', [
    attr('SupplierId', 'String', { length: 36, unique: true }),
    attr('Name', 'String'),
    attr('Country', 'String', { length: 100 }),
    attr('Rating', 'Integer'),
  ], { doc: 'From the suppliers\' OData service (Inventory.SupplierService); read only.', rules: [rule([MANAGER], 'r')] }),
  entity('SupplierContract', 'external', [
    attr('ContractNumber', 'String', { length: 30 }),
    attr('ValidUntil', 'DateTime'),
  ], { doc: 'From the suppliers\' OData service.' }),
];

const associations = [
  assoc('Product_Category', 'Inventory.Product', 'Inventory.Category'),
  assoc('Category_Parent', 'Inventory.Category', 'Inventory.Category'),
  assoc('ProductImage_Product', 'Inventory.ProductImage', 'Inventory.Product'),
  assoc('StockLevel_Product', 'Inventory.StockLevel', 'Inventory.Product'),
  assoc('StockLevel_Warehouse', 'Inventory.StockLevel', 'Inventory.Warehouse'),
  assoc('StockMovement_StockLevel', 'Inventory.StockMovement', 'Inventory.StockLevel'),
  assoc('Product_Supplier', 'Inventory.Product', 'Inventory.Supplier', { set: true }),
  assoc('SupplierContract_Supplier', 'Inventory.SupplierContract', 'Inventory.Supplier'),
];

const flows = [
  flow('ACT_Stock_Recount', 'microflow', { folder: 'Stock', roles: [MANAGER], doc: 'Recounts every active warehouse; stops at the first warehouse without stock.' }, [
    start(),
    act('s2', 'retrieve-list', 'Retrieve the warehouses', { output: 'Warehouses', entities: ['Inventory.Warehouse'] }),
    step('l1', 'loop', 'For each warehouse', { values: { List: '$Warehouses', Iterator: '$Warehouse' } }),
    decision('d1', 'Is the warehouse active?', '$Warehouse/Active', { parent: 'l1' }),
    step('c1', 'continue', 'Next warehouse', { parent: 'l1' }),
    act('s3', 'retrieve-list', 'Retrieve its stock levels', { parent: 'l1', output: 'Levels', entities: ['Inventory.StockLevel'], values: { From: '$Warehouse/Inventory.StockLevel_Warehouse' } }),
    decision('d2', 'Any stock?', '$Levels != empty', { parent: 'l1' }),
    step('b1', 'break', 'Stop counting', { parent: 'l1' }),
    act('s4', 'call-microflow', 'Recount the warehouse', { parent: 'l1', calls: 'Inventory.SUB_Warehouse_Recount', values: { Microflow: 'Inventory.SUB_Warehouse_Recount', Warehouse: '$Warehouse' } }),
    act('s5', 'counter', 'Count the recount', { category: 'other', values: { Name: "'inventory.recounts'" } }),
    end('end'),
  ], [
    ['start', 's2'], ['s2', 'l1'], ['d1', 'c1', { label: 'false' }], ['d1', 's3', { label: 'true' }], ['s3', 'd2'],
    ['d2', 'b1', { label: 'false' }], ['d2', 's4', { label: 'true' }], ['l1', 's5'], ['s5', 'end'],
  ], [{ text: 'Inactive warehouses are skipped, not counted as empty.', attachedTo: ['d1'] }]),
  flow('SUB_Warehouse_Recount', 'microflow', { folder: 'Stock', params: [['Warehouse', 'Inventory.Warehouse']] }, [
    start(),
    act('s2', 'retrieve-list', 'Retrieve the stock levels', { output: 'Levels', entities: ['Inventory.StockLevel'], values: { From: '$Warehouse/Inventory.StockLevel_Warehouse' } }),
    step('l1', 'loop', 'For each stock level', { values: { List: '$Levels', Iterator: '$Level' } }),
    act('s3', 'change-object', 'Stamp the count', { parent: 'l1', entities: ['Inventory.StockLevel'], values: { Object: '$Level', LastCounted: '[%CurrentDateTime%]', Commit: 'No' } }),
    act('s4', 'commit', 'Commit the stock levels', { entities: ['Inventory.StockLevel'], values: { Objects: '$Levels' } }),
    end('end'),
  ], [['start', 's2'], ['s2', 'l1'], ['l1', 's4'], ['s4', 'end']]),
  flow('SE_NightlyRecount', 'microflow', { folder: 'Stock' }, [
    start(),
    act('s2', 'call-microflow', 'Recount all warehouses', { calls: 'Inventory.ACT_Stock_Recount', values: { Microflow: 'Inventory.ACT_Stock_Recount' } }),
    act('s3', 'log-message', 'Log that the recount ran', { technical: true, values: { Level: 'Info', 'Log node': "'Inventory'", Message: "'Nightly recount done.'" } }),
    end('end'),
  ], [['start', 's2'], ['s2', 's3'], ['s3', 'end']]),
  flow('IVK_ImportProducts', 'microflow', { folder: 'Import', params: [['Feed', 'String']], roles: [MANAGER] }, [
    start(),
    act('s2', 'import-mapping', 'Import the products', { output: 'Products', entities: ['Inventory.Product', 'Inventory.Category'], values: { Mapping: 'Inventory.IMM_Product', Source: '$Feed', Commit: 'No' } }),
    act('s3', 'commit', 'Commit the products', { entities: ['Inventory.Product'], values: { Objects: '$Products' } }),
    act('s4', 'log-message', 'Log the bad feed', { values: { Level: 'Error', 'Log node': "'Import'", Message: '$latestError/Message' } }),
    step('s5', 'error-end', 'Stop with the error'),
    end('end'),
  ], [['start', 's2'], ['s2', 's3'], ['s2', 's4', { error: 'rollback' }], ['s4', 's5'], ['s3', 'end']]),
  flow('ACT_Movement_Book', 'microflow', { folder: 'Stock', params: [['StockMovement', 'Inventory.StockMovement']], roles: [MANAGER, CLERK] }, [
    start(),
    act('s2', 'retrieve', 'Retrieve the stock level', { output: 'Level', entities: ['Inventory.StockLevel'], values: { From: '$StockMovement/Inventory.StockMovement_StockLevel' } }),
    decision('d1', 'Which movement?', '$StockMovement/Type'),
    act('s3', 'change-object', 'Add to the stock', { entities: ['Inventory.StockLevel'], values: { Object: '$Level', Quantity: '$Level/Quantity + $StockMovement/Quantity' } }),
    act('s4', 'change-object', 'Take from the stock', { entities: ['Inventory.StockLevel'], values: { Object: '$Level', Quantity: '$Level/Quantity - $StockMovement/Quantity' } }),
    act('s5', 'show-error', 'Corrections are booked by a manager', { values: { Message: "'Ask a manager to book this correction.'" } }),
    merge('m1'),
    act('s6', 'commit', 'Commit the movement and the level', { entities: ['Inventory.StockMovement', 'Inventory.StockLevel'] }),
    end('end'),
    end('e2'),
  ], [
    ['start', 's2'], ['s2', 'd1'], ['d1', 's3', { label: 'Receipt' }], ['d1', 's4', { label: 'Issue' }], ['d1', 's5', { label: '(other)' }],
    ['s3', 'm1'], ['s4', 'm1'], ['m1', 's6'], ['s6', 'end'], ['s5', 'e2'],
  ]),
  flow('NAV_Product_Details', 'nanoflow', { folder: 'Products', params: [['Product', 'Inventory.Product']], roles: [MANAGER, CLERK] }, [
    start(),
    act('s2', 'show-page', 'Open the product', { entities: ['Inventory.Product'], values: { Page: 'Inventory.Product_Detail', Object: '$Product' } }),
    end('end'),
  ], [['start', 's2'], ['s2', 'end']]),
  flow('ACT_Legacy_Sync', 'microflow', { folder: 'Import', readError: 'it calls the Java action Inventory.LegacySync, which is not in the project any more' }, [], []),
];

const pages = [
  page('Product_Overview', 'page', { folder: 'Products', layout: 'Atlas_Core.Atlas_Default', title: 'Products', roles: [MANAGER, CLERK] }, [
    w('placeholder', 'Main', {}, [
      w('title', 'heading', { caption: 'Products' }),
      w('datagrid', 'productGrid', { dataSource: 'database from Inventory.Product where [Discontinued = false()] sort by Name' }, [
        w('column', 'sku', { caption: 'SKU', attribute: 'SKU' }),
        w('column', 'name', { caption: 'Name', attribute: 'Name' }, [w('textfilter', 'nameFilter', { attribute: 'Name' })]),
        w('column', 'price', { caption: 'Price', attribute: 'Price' }, [w('numberfilter', 'priceFilter', { attribute: 'Price' })]),
        w('column', 'open', { caption: '' }, [w('linkbutton', 'details', { caption: 'Details', onClick: 'Call nanoflow Inventory.NAV_Product_Details' }, [], { opens: opens('nanoflow', 'Inventory.NAV_Product_Details') })]),
      ], { widgetId: 'com.mendix.widget.web.datagrid.Datagrid', entities: ['Inventory.Product'] }),
      w('pluggablewidget', 'stockChart', { dataSource: 'database from Inventory.StockLevel', series: 'Quantity per warehouse' }, [], { widgetId: 'com.acme.widgets.stockchart.StockChart', partial: true, entities: ['Inventory.StockLevel'] }),
    ]),
  ]),
  page('Product_Detail', 'page', { folder: 'Products', layout: 'Atlas_Core.Atlas_Default', title: 'Product', params: [['Product', 'Inventory.Product']], roles: [MANAGER, CLERK] }, [
    w('placeholder', 'Main', {}, [
      w('dataview', 'productView', { dataSource: '$Product' }, [
        w('layoutgrid', 'grid', {}, [
          w('row', 'r1', {}, [
            w('column', 'imageColumn', { desktopWidth: '4' }, [w('dynamicimage', 'picture', { imageUrl: '{1}', imageUrlParams: '({1} = $currentObject/Inventory.ProductImage_Product/Inventory.ProductImage/PublicThumbnailPath)' }, [], { entities: ['Inventory.ProductImage'] })]),
            w('column', 'facts', { desktopWidth: '8' }, [
              w('textbox', 'name', { label: 'Name', attribute: 'Name' }),
              w('textbox', 'price', { label: 'Price', attribute: 'Price' }),
              w('textarea', 'description', { label: 'Description', attribute: 'Description' }),
            ]),
          ]),
        ]),
        w('tabcontainer', 'tabs', {}, [
          w('tabpage', 'stockTab', { caption: 'Stock' }, [
            w('listview', 'levels', { dataSource: '$currentObject/Inventory.StockLevel_Product' }, [
              w('dynamictext', 'level', { content: '{1}: {2}', contentParams: '({1} = $currentObject/Inventory.StockLevel_Warehouse/Inventory.Warehouse/Name, {2} = $currentObject/Quantity)' }),
            ], { entities: ['Inventory.StockLevel'] }),
          ]),
          w('tabpage', 'supplierTab', { caption: 'Suppliers' }, [w('markdown', 'supplierNote', { content: 'Suppliers come from the **supplier portal** and cannot be edited here.' })]),
        ]),
      ], { entities: ['Inventory.Product'] }),
    ]),
  ]),
];

export default module('Inventory', 'own', {
  roles: [['Manager', 'Manages products, warehouses and stock.'], ['Clerk', 'Books stock movements.']],
  entities,
  associations,
  enumerations: [
    enumeration('Unit', [['Piece'], ['Kilogram', 'kg'], ['Litre', 'l'], ['Box']]),
    enumeration('MovementType', [['Receipt', 'Goods received'], ['Issue', 'Goods issued'], ['Correction', 'Stock correction'], ['Transfer']], { folder: 'Stock' }),
  ],
  flows,
  pages,
  documents: [
    doc('SupplierServiceUrl', 'constant', { folder: 'Suppliers', properties: { Type: 'String', 'Default value': 'https://suppliers.example.com/odata/v4/', 'Exposed to client': 'No' } }),
    doc('NightlyRecount', 'scheduledevent', {
      folder: 'Stock', doc: 'Recounts the stock every night, when nobody books movements.',
      properties: { Microflow: 'Inventory.SE_NightlyRecount', Interval: 'Every day at 02:00 UTC', Enabled: 'Yes', 'When it overlaps': 'Skip the next run' },
      links: [{ name: 'Inventory.SE_NightlyRecount', type: 'microflow' }],
    }),
    doc('JSON_Product', 'jsonstructure', {
      folder: 'Import',
      mapping: [el('(Array)', null, [el('(Object)', null, [el('sku (String)'), el('name (String)'), el('price (Decimal)'), el('category (Object)', null, [el('name (String)')])])])],
      code: [{ title: 'JSON snippet', text: '[\n  { "sku": "BK-2041", "name": "City bike", "price": 549.0, "category": { "name": "Bikes" } }\n]' }],
    }),
    doc('IMM_Product', 'importmapping', {
      folder: 'Import',
      properties: { 'Schema source': 'Inventory.JSON_Product', 'If no object was found': 'Create', 'Find by': 'SKU' },
      mapping: [el('Product (Object)', 'Inventory.Product', [el('sku → SKU'), el('name → Name'), el('price → Price'), el('category (Object) via Inventory.Product_Category', 'Inventory.Category', [el('name → Name')])])],
      links: [{ name: 'Inventory.JSON_Product', type: 'jsonstructure' }, { name: 'Inventory.Product', type: 'entity' }, { name: 'Inventory.Category', type: 'entity' }],
    }),
  ],
  others: [other('SupplierService', 'odataclient', 'Suppliers'), other('SupplierREST', 'restclient', 'Suppliers')],
});
