// The Sales module: orders, their lines, invoices and payments.
import {
  act, assoc, attr, decision, doc, el, end, entity, enumAttr, enumeration, flow, handler, merge, module, opens,
  other, page, rule, start, step, w,
} from './helpers.mjs';

const ADMIN = 'Sales.Administrator';
const REP = 'Sales.SalesRep';
const VIEWER = 'Sales.Viewer';
const OWNER = "[System.owner = '[%CurrentUser%]']";

const entities = [
  entity('Order', 'persistent', [
    attr('OrderNumber', 'AutoNumber', { unique: true, required: true, default: 1000 }),
    attr('OrderDate', 'DateTime', { required: true, default: '[%CurrentDateTime%]' }),
    enumAttr('Status', 'Sales.OrderStatus', { required: true, default: 'Draft' }),
    attr('Total', 'Decimal', { calculatedBy: 'Sales.CAL_Order_Total', doc: 'Sum of the line totals after discounts.' }),
    attr('Discount', 'Decimal', { default: 0 }),
    attr('Notes', 'String', { length: 0 }),
    attr('IsPaid', 'Boolean', { default: false }),
    enumAttr('CancelReason', 'Sales.CancelReason'),
  ], {
    doc: 'An order of a customer. It stays a draft until a sales representative submits it.',
    handlers: [
      handler('before', 'commit', 'Sales.BCo_Order', true),
      handler('after', 'create', 'Sales.ACr_Order_SetDefaults'),
      handler('before', 'delete', 'Sales.BDe_Order', true),
    ],
    rules: [
      rule([ADMIN], 'crwd'),
      rule([REP, VIEWER], 'r', { xpath: "[Status != 'Draft']", members: { Notes: 'None' } }),
      rule([REP], 'crw', { xpath: OWNER, members: { OrderNumber: 'ReadOnly', Total: 'ReadOnly' } }),
    ],
  }),
  entity('OrderLine', 'persistent', [
    attr('Quantity', 'Integer', { required: true, default: 1 }),
    attr('UnitPrice', 'Decimal', { required: true }),
    attr('LineTotal', 'Decimal', { calculatedBy: 'Sales.CAL_OrderLine_Total' }),
    attr('Remark', 'String', { length: 200 }),
  ], {
    doc: 'One product on an order, with the price it had when the order was submitted.',
    handlers: [
      handler('after', 'commit', 'Sales.ACo_OrderLine_UpdateTotal'),
      handler('after', 'delete', 'Sales.ACo_OrderLine_UpdateTotal'),
    ],
    rules: [
      rule([ADMIN], 'crwd'),
      rule([REP], 'crwd', { xpath: "[Sales.OrderLine_Order/Sales.Order/System.owner = '[%CurrentUser%]']" }),
      rule([VIEWER], 'r'),
    ],
  }),
  entity('Invoice', 'persistent', [
    attr('InvoiceNumber', 'String', { length: 20, unique: true, required: true }),
    attr('InvoiceDate', 'DateTime', { default: '[%CurrentDateTime%]' }),
    attr('DueDate', 'DateTime'),
    attr('Amount', 'Decimal', { required: true }),
    attr('Sent', 'Boolean', { default: false, doc: 'True once accounting accepted the invoice.' }),
  ], { rules: [rule([ADMIN], 'crwd'), rule([VIEWER], 'r')] }),
  entity('Payment', 'persistent', [
    attr('Amount', 'Decimal', { required: true }),
    attr('PaidOn', 'DateTime'),
    enumAttr('Method', 'Sales.PaymentMethod', { required: true }),
    attr('Reference', 'String', { length: 100 }),
  ], { doc: 'A payment received for an invoice. Only microflows read payments.' }),
  entity('Discount', 'persistent', [
    attr('Code', 'String', { length: 20, unique: true, required: true }),
    attr('Percentage', 'Decimal', { required: true }),
    attr('ValidUntil', 'DateTime'),
    attr('Active', 'Boolean', { default: true }),
  ], { rules: [rule([ADMIN], 'crwd'), rule([REP], 'r')] }),
  entity('OrderAttachment', 'persistent', [attr('Description', 'String', { length: 200 })], {
    extends: 'System.FileDocument',
    doc: 'A file that comes with an order, such as a signed quote.',
    rules: [rule([ADMIN, REP], 'crwd')],
  }),
  entity('OrderSummary', 'view', [
    attr('OrderNumber', 'Long'),
    attr('CustomerName', 'String'),
    attr('LineCount', 'Integer'),
    attr('Total', 'Decimal'),
    enumAttr('Status', 'Sales.OrderStatus'),
  ], { doc: 'One row per order, computed by an OQL query over orders, lines and customers.', rules: [rule([VIEWER, REP], 'r')] }),
  entity('OrderFilter', 'non-persistent', [
    attr('FromDate', 'DateTime'),
    attr('ToDate', 'DateTime'),
    enumAttr('Status', 'Sales.OrderStatus'),
    attr('SearchText', 'String', { length: 200 }),
  ], { rules: [rule([REP, VIEWER], 'crw')] }),
  entity('CancelRequest', 'non-persistent', [
    enumAttr('Reason', 'Sales.CancelReason', { required: true }),
    attr('Explanation', 'String', { length: 500 }),
  ], { doc: 'What the user says when cancelling an order; never stored.', rules: [rule([REP], 'crw')] }),
];

const associations = [
  assoc('OrderLine_Order', 'Sales.OrderLine', 'Sales.Order'),
  assoc('OrderLine_Product', 'Sales.OrderLine', 'Inventory.Product'),
  assoc('Order_Customer', 'Sales.Order', 'Customers.Customer'),
  assoc('Invoice_Order', 'Sales.Invoice', 'Sales.Order', { both: true }),
  assoc('Payment_Invoice', 'Sales.Payment', 'Sales.Invoice'),
  assoc('Order_Discount', 'Sales.Order', 'Sales.Discount', { set: true }),
  assoc('OrderAttachment_Order', 'Sales.OrderAttachment', 'Sales.Order'),
  assoc('Order_ReplacedBy', 'Sales.Order', 'Sales.Order'),
  assoc('CancelRequest_Order', 'Sales.CancelRequest', 'Sales.Order'),
  assoc('OrderFilter_Customer', 'Sales.OrderFilter', 'Customers.Customer'),
];

const enumerations = [
  enumeration('OrderStatus', [
    ['Draft'], ['Submitted'], ['Confirmed', 'Confirmed by the warehouse'], ['Shipped'], ['Delivered'], ['Cancelled'],
  ], { folder: 'Orders', doc: 'Where an order is in its life.' }),
  enumeration('PaymentMethod', [['CreditCard', 'Credit card'], ['BankTransfer', 'Bank transfer'], ['PayPal'], ['OnInvoice', 'On invoice']], { folder: 'Invoices' }),
  enumeration('CancelReason', [
    ['CustomerRequest', 'The customer asked'], ['OutOfStock', 'Out of stock'], ['PaymentFailed', 'Payment failed'], ['Duplicate', 'Duplicate order'],
  ], { folder: 'Orders' }),
];

const flows = [
  flow('ACT_Order_Submit', 'microflow', {
    folder: 'Orders', params: [['Order', 'Sales.Order', [40, 120]]], roles: [ADMIN, REP],
    doc: 'Submits a draft order: copies the current prices to its lines, computes the total and commits.',
  }, [
    start({ at: [40, 200] }),
    act('s2', 'retrieve-list', 'Retrieve the order lines', { at: [150, 200], output: 'OrderLineList', entities: ['Sales.OrderLine'], values: { Source: 'Association', From: '$Order/Sales.OrderLine_Order' } }),
    decision('d1', 'Has order lines?', '$OrderLineList != empty', { at: [290, 200] }),
    act('s3', 'show-error', 'Tell the user to add a line', { at: [290, 330], values: { Message: "'Add at least one order line before you submit the order.'", Blocking: 'Yes' } }),
    step('l1', 'loop', 'For each line in $OrderLineList', { at: [540, 200, 280, 150], action: 'Iterate over $OrderLineList as $IteratorLine', values: { List: '$OrderLineList', Iterator: '$IteratorLine' } }),
    act('s4', 'retrieve', 'Retrieve the product of the line', { parent: 'l1', at: [470, 210], output: 'Product', entities: ['Inventory.Product'], values: { From: '$IteratorLine/Sales.OrderLine_Product' } }),
    act('s5', 'change-object', 'Copy the price to the line', { parent: 'l1', at: [610, 210], entities: ['Sales.OrderLine'], values: { Object: '$IteratorLine', UnitPrice: '$Product/Price', Commit: 'No' } }),
    act('s6', 'call-microflow', 'Calculate the total', { at: [760, 200], calls: 'Sales.SUB_Order_CalculateTotal', output: 'Total', values: { Microflow: 'Sales.SUB_Order_CalculateTotal', Order: '$Order' } }),
    act('s7', 'change-object', 'Mark the order as submitted', { at: [900, 200], entities: ['Sales.Order'], color: 'Green', values: { Object: '$Order', Status: 'Sales.OrderStatus.Submitted', Commit: 'No' } }),
    act('s8', 'commit', 'Commit the order and its lines', { at: [1040, 200], entities: ['Sales.Order', 'Sales.OrderLine'], values: { Objects: '$Order, $OrderLineList', 'With events': 'Yes', 'Refresh in client': 'Yes' } }),
    act('s9', 'log-message', 'Log why the commit failed', { at: [1040, 330], technical: true, values: { Level: 'Error', 'Log node': "'Sales'", Message: "'Could not submit order ' + toString($Order/OrderNumber) + ': ' + $latestError/Message" } }),
    step('s10', 'error-end', 'Stop with the error', { at: [1040, 440] }),
    act('s11', 'show-information', 'Confirm to the user', { at: [1180, 200], values: { Message: "'Order ' + toString($Order/OrderNumber) + ' is submitted.'" } }),
    merge('m1', { at: [1180, 330] }),
    end('end', { at: [1300, 330] }),
  ], [
    ['start', 's2'], ['s2', 'd1'],
    ['d1', 's3', { label: 'false', layout: { fromSide: 'bottom', toSide: 'top', curve: [0, 40, 0, -40] } }],
    ['d1', 'l1', { label: 'true' }], ['s4', 's5'], ['l1', 's6'], ['s6', 's7'], ['s7', 's8'],
    ['s8', 's9', { error: 'rollback' }], ['s9', 's10'], ['s8', 's11'], ['s11', 'm1'],
    ['s3', 'm1', { layout: { fromSide: 'right', toSide: 'left', curve: [300, 0, -300, 0] } }], ['m1', 'end'],
  ], [{ text: 'Prices are copied when the order is submitted, so later price changes do not alter submitted orders.', attachedTo: ['s5'], layout: { x: 610, y: 60, width: 220, height: 60 } }]),

  flow('SUB_Order_CalculateTotal', 'microflow', {
    folder: 'Orders/Logic', params: [['Order', 'Sales.Order']], returns: 'Decimal',
    doc: 'The total of an order: the sum of its lines, less the best discount that applies.',
  }, [
    start(),
    act('s2', 'log-message', 'Log the start of the calculation', { technical: true, values: { Level: 'Debug', 'Log node': "'Sales'", Message: "'Calculating the total of ' + toString($Order/OrderNumber)" } }),
    act('s3', 'create-variable', 'Create $Total', { technical: true, output: 'Total', values: { Type: 'Decimal', Value: '0' } }),
    act('s4', 'create-variable', 'Create $LineCount', { technical: true, output: 'LineCount', values: { Type: 'Integer', Value: '0' } }),
    act('s5', 'retrieve-list', 'Retrieve the lines', { output: 'Lines', entities: ['Sales.OrderLine'], values: { From: '$Order/Sales.OrderLine_Order' } }),
    step('l1', 'loop', 'For each line', { values: { List: '$Lines', Iterator: '$Line' } }),
    act('s6', 'change-variable', 'Add the line total', { parent: 'l1', technical: true, values: { Variable: '$Total', Value: '$Total + $Line/LineTotal' } }),
    act('s7', 'change-variable', 'Count the line', { parent: 'l1', technical: true, values: { Variable: '$LineCount', Value: '$LineCount + 1' } }),
    act('s8', 'retrieve-list', 'Retrieve the discounts of the order', { output: 'Discounts', entities: ['Sales.Discount'], values: { From: '$Order/Sales.Order_Discount', 'XPath constraint': '[Active = true()]' } }),
    decision('s9', 'Any discount?', '$Discounts != empty'),
    act('s10', 'change-variable', 'Apply the best discount', { values: { Variable: '$Total', Value: '$Total * (1 - max($Discounts/Percentage) div 100)' } }),
    merge('m1'),
    end('end', { returnValue: '$Total' }),
  ], [
    ['start', 's2'], ['s2', 's3'], ['s3', 's4'], ['s4', 's5'], ['s5', 'l1'], ['s6', 's7'], ['l1', 's8'], ['s8', 's9'],
    ['s9', 's10', { label: 'true' }], ['s9', 'm1', { label: 'false' }], ['s10', 'm1'], ['m1', 'end'],
  ]),

  flow('BCo_Order', 'microflow', { folder: 'Orders/Events', params: [['Order', 'Sales.Order']], returns: 'Boolean', doc: 'Refuses to commit an order without a customer.' }, [
    start(),
    decision('d1', 'Has a customer?', '$Order/Sales.Order_Customer != empty'),
    act('s2', 'validation-feedback', 'Ask for a customer', { entities: ['Sales.Order'], values: { Object: '$Order', Member: 'Sales.Order_Customer', Message: "'Choose a customer.'" } }),
    end('e1', { returnValue: 'false' }),
    end('e2', { returnValue: 'true' }),
  ], [['start', 'd1'], ['d1', 'e2', { label: 'true' }], ['d1', 's2', { label: 'false' }], ['s2', 'e1']]),

  flow('ACr_Order_SetDefaults', 'microflow', { folder: 'Orders/Events', params: [['Order', 'Sales.Order']] }, [
    start(),
    act('s2', 'change-object', 'Set the date and the status', { entities: ['Sales.Order'], values: { Object: '$Order', OrderDate: '[%CurrentDateTime%]', Status: 'Sales.OrderStatus.Draft', Commit: 'No' } }),
    end('end'),
  ], [['start', 's2'], ['s2', 'end']]),

  flow('BDe_Order', 'microflow', { folder: 'Orders/Events', params: [['Order', 'Sales.Order']], returns: 'Boolean' }, [
    start(),
    decision('d1', 'Is it a draft?', "$Order/Status = Sales.OrderStatus.Draft"),
    act('s2', 'show-error', 'Only drafts can be deleted', { values: { Message: "'Only draft orders can be deleted. Cancel the order instead.'" } }),
    end('e1', { returnValue: 'false' }),
    end('e2', { returnValue: 'true' }),
  ], [['start', 'd1'], ['d1', 'e2', { label: 'true' }], ['d1', 's2', { label: 'false' }], ['s2', 'e1']]),

  flow('ACo_OrderLine_UpdateTotal', 'microflow', { folder: 'Orders/Events', params: [['OrderLine', 'Sales.OrderLine']], doc: 'Keeps the stored total of an order up to date when its lines change.' }, [
    start(),
    act('s2', 'retrieve', 'Retrieve the order of the line', { output: 'Order', entities: ['Sales.Order'], values: { From: '$OrderLine/Sales.OrderLine_Order' } }),
    act('s3', 'call-microflow', 'Calculate the total', { calls: 'Sales.SUB_Order_CalculateTotal', output: 'Total', values: { Microflow: 'Sales.SUB_Order_CalculateTotal', Order: '$Order' } }),
    act('s4', 'change-object', 'Store the total', { entities: ['Sales.Order'], values: { Object: '$Order', Discount: '$Total', Commit: 'No' } }),
    act('s5', 'commit', 'Commit the order', { entities: ['Sales.Order'], values: { Objects: '$Order', 'With events': 'No' } }),
    act('s6', 'log-message', 'Log the failed update', { technical: true, values: { Level: 'Warning', 'Log node': "'Sales'", Message: '$latestError/Message' } }),
    end('end'),
    end('e2'),
  ], [['start', 's2'], ['s2', 's3'], ['s3', 's4'], ['s4', 's5'], ['s5', 'end'], ['s5', 's6', { error: 'without-rollback' }], ['s6', 'e2']]),

  flow('CAL_Order_Total', 'microflow', { folder: 'Orders/Logic', params: [['Order', 'Sales.Order']], returns: 'Decimal' }, [
    start(),
    act('s2', 'call-microflow', 'Calculate the total', { calls: 'Sales.SUB_Order_CalculateTotal', output: 'Total', values: { Microflow: 'Sales.SUB_Order_CalculateTotal', Order: '$Order' } }),
    end('end', { returnValue: '$Total' }),
  ], [['start', 's2'], ['s2', 'end']]),

  flow('CAL_OrderLine_Total', 'microflow', { folder: 'Orders/Logic', params: [['OrderLine', 'Sales.OrderLine']], returns: 'Decimal' }, [
    start(),
    end('end', { returnValue: '$OrderLine/Quantity * $OrderLine/UnitPrice' }),
  ], [['start', 'end']]),

  flow('ACT_Order_Cancel', 'microflow', { folder: 'Orders', params: [['Order', 'Sales.Order']], roles: [ADMIN, REP] }, [
    start(),
    decision('d1', 'Can it still be cancelled?', '$Order/Status = Sales.OrderStatus.Submitted or $Order/Status = Sales.OrderStatus.Confirmed'),
    act('s2', 'create-object', 'Create a cancel request', { output: 'CancelRequest', entities: ['Sales.CancelRequest'], values: { Entity: 'Sales.CancelRequest', 'Sales.CancelRequest_Order': '$Order' } }),
    act('s3', 'show-page', 'Ask for the reason', { entities: ['Sales.CancelRequest'], values: { Page: 'Sales.CancelRequest_Popup', Object: '$CancelRequest' } }),
    act('s4', 'show-warning', 'Tell the user it has shipped', { values: { Message: "'This order has shipped and can no longer be cancelled.'" } }),
    end('end'),
    end('e2'),
  ], [['start', 'd1'], ['d1', 's2', { label: 'true' }], ['s2', 's3'], ['s3', 'end'], ['d1', 's4', { label: 'false' }], ['s4', 'e2']]),

  flow('ACT_CancelRequest_Confirm', 'microflow', { folder: 'Orders', params: [['CancelRequest', 'Sales.CancelRequest']], roles: [REP] }, [
    start(),
    act('s2', 'retrieve', 'Retrieve the order', { output: 'Order', entities: ['Sales.Order'], values: { From: '$CancelRequest/Sales.CancelRequest_Order' } }),
    act('s3', 'change-object', 'Cancel the order', { entities: ['Sales.Order'], color: 'Red', values: { Object: '$Order', Status: 'Sales.OrderStatus.Cancelled', CancelReason: '$CancelRequest/Reason', Commit: 'Yes' } }),
    act('s4', 'send-email', 'Mail the customer', { disabled: true, values: { To: '$Order/Sales.Order_Customer/Customers.Customer/Email', Template: "'OrderCancelled'" }, documentation: 'Switched off until the mail server of production is set up.' }),
    act('s5', 'close-page', 'Close the popup', { values: { 'Number of pages': '1' } }),
    end('end'),
  ], [['start', 's2'], ['s2', 's3'], ['s3', 's4'], ['s4', 's5'], ['s5', 'end']]),

  flow('ACT_Invoice_Create', 'microflow', {
    folder: 'Invoices', params: [['Order', 'Sales.Order', [40, 100]]], returns: 'Sales.Invoice', roles: [ADMIN],
    doc: 'Makes the invoice of a delivered order and sends it to accounting.',
  }, [
    start({ at: [40, 200] }),
    act('s2', 'create-object', 'Create the invoice', { at: [160, 200], output: 'Invoice', entities: ['Sales.Invoice'], values: { Entity: 'Sales.Invoice', Amount: '$Order/Total', 'Sales.Invoice_Order': '$Order' } }),
    act('s3', 'commit', 'Commit the invoice', { at: [300, 200], entities: ['Sales.Invoice'] }),
    act('s4', 'export-mapping', 'Export the invoice', { at: [440, 200], output: 'InvoiceJson', entities: ['Sales.Invoice'], values: { Mapping: 'Sales.EXP_Invoice', Parameter: '$Invoice', 'Store in': 'String variable' } }),
    act('s5', 'call-rest-service', 'Send it to accounting', { at: [580, 200], values: { Location: '@Sales.InvoiceApiUrl', Method: 'POST', Body: '$InvoiceJson', Timeout: '30 s' } }),
    act('s6', 'log-message', 'Log the failed send', { at: [580, 330], technical: true, values: { Level: 'Warning', 'Log node': "'Accounting'", Message: '$latestHttpResponse/ReasonPhrase' } }),
    act('s7', 'change-object', 'Mark the invoice as sent', { at: [720, 200], entities: ['Sales.Invoice'], values: { Object: '$Invoice', Sent: 'true', Commit: 'No' } }),
    merge('m1', { at: [860, 200] }),
    act('s9', 'commit', 'Commit the invoice again', { at: [980, 200], entities: ['Sales.Invoice'] }),
    end('end', { at: [1100, 200], returnValue: '$Invoice' }),
  ], [
    ['start', 's2'], ['s2', 's3'], ['s3', 's4'], ['s4', 's5'], ['s5', 's7'],
    ['s5', 's6', { error: 'without-rollback' }], ['s6', 'm1', { layout: { fromSide: 'right', toSide: 'bottom', curve: [200, 0, 0, 100] } }],
    ['s7', 'm1'], ['m1', 's9'], ['s9', 'end'],
  ], [{ text: 'Accounting may be down; the invoice is then kept and sent again by the task queue.', attachedTo: ['s5', 's6'], layout: { x: 580, y: 70, width: 200, height: 60 } }]),

  flow('NAV_Order_New', 'nanoflow', { folder: 'Orders', roles: [ADMIN, REP] }, [
    start({ at: [40, 100] }),
    act('s2', 'create-object', 'Create a new order', { at: [160, 100], output: 'NewOrder', entities: ['Sales.Order'], values: { Entity: 'Sales.Order', Commit: 'No' } }),
    act('s3', 'show-page', 'Open the order form', { at: [300, 100], entities: ['Sales.Order'], values: { Page: 'Sales.Order_NewEdit', Object: '$NewOrder' } }),
    end('end', { at: [420, 100] }),
  ], [['start', 's2'], ['s2', 's3'], ['s3', 'end']]),

  flow('ACT_Order_Archive_Old', 'microflow', { folder: 'Orders', excluded: true, doc: 'Replaced by the archiving of S-117; kept for reference.' }, [
    start(),
    act('s2', 'retrieve-list', 'Retrieve orders older than seven years', { output: 'OldOrders', entities: ['Sales.Order'], values: { 'XPath constraint': "[OrderDate < '[%BeginOfCurrentYear%]' - 7 * 365]" } }),
    act('s3', 'delete', 'Delete them', { entities: ['Sales.Order'], values: { Objects: '$OldOrders' } }),
    end('end'),
  ], [['start', 's2'], ['s2', 's3'], ['s3', 'end']]),

  flow('API_GetOrder', 'microflow', { folder: 'API', params: [['id', 'Long']], returns: 'Sales.Order', securityError: 'the published REST service decides who may call it; korvane does not give its roles here' }, [
    start(),
    act('s2', 'retrieve', 'Find the order by number', { output: 'Order', entities: ['Sales.Order'], values: { 'XPath constraint': '[OrderNumber = $id]' } }),
    end('end', { returnValue: '$Order' }),
  ], [['start', 's2'], ['s2', 'end']]),

  flow('API_PostOrder', 'microflow', { folder: 'API', params: [['Order', 'Sales.Order']], returns: 'Sales.Order' }, [
    start(),
    act('s2', 'commit', 'Store the order', { entities: ['Sales.Order'] }),
    end('end', { returnValue: '$Order' }),
  ], [['start', 's2'], ['s2', 'end']]),

  flow('API_CancelOrder', 'microflow', { folder: 'API', params: [['id', 'Long']] }, [
    start(),
    act('s2', 'retrieve', 'Find the order by number', { output: 'Order', entities: ['Sales.Order'], values: { 'XPath constraint': '[OrderNumber = $id]' } }),
    act('s3', 'call-microflow', 'Cancel it', { calls: 'Sales.ACT_Order_Cancel', values: { Microflow: 'Sales.ACT_Order_Cancel', Order: '$Order' } }),
    end('end'),
  ], [['start', 's2'], ['s2', 's3'], ['s3', 'end']]),
];

const toolbarButton = (name, caption, type, target, props = {}) =>
  w('actionbutton', name, { caption, onClick: `${type === 'page' ? 'Show page' : type === 'nanoflow' ? 'Call nanoflow' : 'Call microflow'} ${target}`, ...props }, [], { opens: opens(type, target) });

const pages = [
  page('SalesLayout', 'layout', { folder: 'Layouts', layout: 'Atlas_Core.Atlas_Default', doc: 'The frame of all order pages: a toolbar above the content.' }, [
    w('container', 'salesFrame', { class: 'sales-frame' }, [
      w('container', 'toolbar', { designProperties: "'Flex container': 'Horizontal', 'Spacing': 'Medium'" }, [
        w('placeholder', 'Toolbar'),
        w('dynamictext', 'userName', { content: 'Signed in as {1}', contentParams: '({1} = $currentUser/Name)' }),
      ]),
      w('placeholder', 'Main'),
    ]),
  ]),

  page('Home', 'page', { layout: 'Atlas_Core.Atlas_Default', title: 'Order Desk', roles: [ADMIN, REP, VIEWER], properties: { Url: '/home' } }, [
    w('placeholder', 'Main', {}, [
      w('title', 'pageTitle', { caption: 'Order Desk' }),
      w('layoutgrid', 'cards', {}, [
        w('row', 'row1', {}, [
          w('column', 'col1', { desktopWidth: 'AutoFill' }, [toolbarButton('openOrders', 'Orders', 'page', 'Sales.Order_Overview')]),
          w('column', 'col2', { desktopWidth: 'AutoFill' }, [toolbarButton('openCustomers', 'Customers', 'page', 'Customers.Customer_Overview')]),
          w('column', 'col3', { desktopWidth: 'AutoFill' }, [toolbarButton('openProducts', 'Products', 'page', 'Inventory.Product_Overview')]),
          w('column', 'col4', { desktopWidth: 'AutoFit' }, [w('staticimage', 'logo', { image: 'Sales.Images.Logo' })]),
        ]),
      ]),
      w('navigationlist', 'quickLinks', {}, [
        w('item', 'newOrder', { caption: 'New order', onClick: 'Call nanoflow Sales.NAV_Order_New' }, [], { opens: opens('nanoflow', 'Sales.NAV_Order_New') }),
        w('item', 'dashboard', { caption: 'Sales per month', onClick: 'Show page Reporting.Dashboard' }, [], { opens: opens('page', 'Reporting.Dashboard') }),
      ]),
    ]),
  ]),

  page('Order_Overview', 'page', { folder: 'Orders', layout: 'Sales.SalesLayout', title: 'Orders', roles: [ADMIN, REP, VIEWER], properties: { Url: '/orders' }, doc: 'All orders that are not cancelled, newest first.' }, [
    w('placeholder', 'Toolbar', {}, [toolbarButton('newOrder', 'New order', 'nanoflow', 'Sales.NAV_Order_New', { buttonStyle: 'Primary' })]),
    w('placeholder', 'Main', {}, [
      w('title', 'heading', { caption: 'Orders' }),
      w('datagrid', 'ordersGrid', { dataSource: "database from Sales.Order where [Status != 'Cancelled'] sort by OrderDate desc", pageSize: '20', pagination: 'Virtual scrolling' }, [
        w('column', 'colNumber', { caption: 'Number', attribute: 'OrderNumber' }),
        w('column', 'colDate', { caption: 'Date', attribute: 'OrderDate' }),
        w('column', 'colCustomer', { caption: 'Customer', attribute: '$currentObject/Sales.Order_Customer/Customers.Customer/Name' }, [w('textfilter', 'customerFilter', { attribute: 'Sales.Order_Customer/Customers.Customer/Name' })]),
        w('column', 'colStatus', { caption: 'Status', attribute: 'Status' }, [w('dropdownfilter', 'statusFilter', { attribute: 'Status' })]),
        w('column', 'colTotal', { caption: 'Total', attribute: 'Total' }),
        w('column', 'colActions', { caption: 'Actions' }, [
          toolbarButton('editOrder', 'Edit', 'page', 'Sales.Order_NewEdit'),
          toolbarButton('submitOrder', 'Submit', 'microflow', 'Sales.ACT_Order_Submit', { visible: "$currentObject/Status = 'Draft'" }),
          w('actionbutton', 'deleteOrder', { caption: 'Delete', onClick: 'Delete object', visible: 'false' }),
        ]),
      ], { widgetId: 'com.mendix.widget.web.datagrid.Datagrid', entities: ['Sales.Order'] }),
    ]),
  ]),

  page('Order_NewEdit', 'page', { folder: 'Orders', layout: 'Sales.SalesLayout', title: 'Edit order', params: [['Order', 'Sales.Order']], roles: [ADMIN, REP] }, [
    w('placeholder', 'Main', {}, [
      w('dataview', 'orderView', { dataSource: '$Order', editable: 'Default' }, [
        w('statictext', 'orderHeading', { caption: 'Order {1} for {2}', captionParams: '({1} = $currentObject/OrderNumber, {2} = $currentObject/Sales.Order_Customer/Customers.Customer/Name)' }),
        w('layoutgrid', 'orderGrid', {}, [
          w('row', 'row1', {}, [
            w('column', 'c11', { desktopWidth: '6' }, [w('textbox', 'orderNumber', { label: 'Number', attribute: 'OrderNumber', editable: 'Never' })]),
            w('column', 'c12', { desktopWidth: '6' }, [w('datepicker', 'orderDate', { label: 'Date', attribute: 'OrderDate' })]),
            w('column', 'c13', { desktopWidth: '4' }, [w('checkbox', 'isPaid', { label: 'Paid', attribute: 'IsPaid', editable: 'Never' })]),
          ]),
          w('row', 'row2', {}, [
            w('column', 'c21', { desktopWidth: '4' }, [w('dropdown', 'status', { label: 'Status', attribute: 'Status' })]),
            w('column', 'c22', { desktopWidth: 'AutoFill' }, [w('referenceselector', 'customer', { label: 'Customer', attribute: 'Sales.Order_Customer/Customers.Customer/Name' }, [], { entities: ['Customers.Customer'] })]),
            w('column', 'c23', { desktopWidth: 'AutoFit' }, [toolbarButton('pickCustomer', 'Find…', 'page', 'Customers.Customer_Overview')]),
          ]),
        ]),
        w('listview', 'lines', { dataSource: '$currentObject/Sales.OrderLine_Order' }, [
          w('snippetcall', 'lineRow', { snippet: 'Sales.OrderLine_Row' }, [], { opens: opens('snippet', 'Sales.OrderLine_Row') }),
          w('emptyplaceholder', 'noLines', {}, [w('statictext', 'noLinesText', { caption: 'No lines yet.' })]),
        ], { entities: ['Sales.OrderLine'] }),
        w('snippetcall', 'customerCard', { snippet: 'Customers.Customer_Card', visible: '$currentObject/Sales.Order_Customer != empty' }, [], { opens: opens('snippet', 'Customers.Customer_Card') }),
        w('textarea', 'notes', { label: 'Notes', attribute: 'Notes' }),
        w('statictext', 'cancelled', { caption: 'Cancelled because {1}', captionParams: '({1} = $currentObject/CancelReason)', visible: "$currentObject/Status = 'Cancelled'" }),
        w('footer', 'orderFooter', {}, [
          w('actionbutton', 'save', { caption: 'Save', onClick: 'Save changes', buttonStyle: 'Success' }),
          w('actionbutton', 'cancelEdit', { caption: 'Cancel', onClick: 'Cancel changes' }),
          toolbarButton('cancelOrder', 'Cancel order', 'microflow', 'Sales.ACT_Order_Cancel', { buttonStyle: 'Danger' }),
          toolbarButton('makeInvoice', 'Make invoice', 'microflow', 'Sales.ACT_Invoice_Create', { visible: "$currentObject/Status = 'Delivered'" }),
        ]),
      ], { entities: ['Sales.Order'] }),
    ]),
    w('placeholder', 'Sidebar', {}, [w('statictext', 'tips', { caption: 'Lines take the price of the product when the order is submitted.' })]),
  ]),

  page('OrderLine_Row', 'snippet', { folder: 'Orders', params: [['OrderLine', 'Sales.OrderLine']] }, [
    w('container', 'lineRow', { designProperties: "'Flex container': 'Horizontal', 'Align items': 'Center'" }, [
      w('dynamictext', 'product', { content: '{1}', contentParams: '({1} = $currentObject/Sales.OrderLine_Product/Inventory.Product/Name)' }),
      w('textbox', 'quantity', { label: 'Quantity', attribute: 'Quantity' }),
      w('dynamictext', 'lineTotal', { content: '{1}', contentParams: "({1} = $currentObject/LineTotal format ('#,##0.00'))" }),
      w('linkbutton', 'removeLine', { caption: 'Remove', onClick: 'Delete object' }),
    ]),
  ]),

  page('CancelRequest_Popup', 'page', { folder: 'Orders', layout: 'Atlas_Core.PopupLayout', title: 'Cancel the order', params: [['CancelRequest', 'Sales.CancelRequest']], roles: [REP], properties: { 'Popup width': '480', 'Popup resizable': 'No' } }, [
    w('placeholder', 'Main', {}, [
      w('dataview', 'requestView', { dataSource: '$CancelRequest' }, [
        w('radiobuttons', 'reason', { label: 'Why?', attribute: 'Reason' }),
        w('textarea', 'explanation', { label: 'Anything to add?', attribute: 'Explanation' }),
        w('footer', 'popupFooter', {}, [
          toolbarButton('confirm', 'Cancel the order', 'microflow', 'Sales.ACT_CancelRequest_Confirm', { buttonStyle: 'Danger' }),
          w('actionbutton', 'keep', { caption: 'Keep it', onClick: 'Close page' }),
        ]),
      ], { entities: ['Sales.CancelRequest'] }),
    ]),
  ]),

  page('Invoice_Overview', 'page', { folder: 'Invoices', layout: 'Sales.SalesLayout', title: 'Invoices', roles: [ADMIN, VIEWER] }, [
    w('placeholder', 'Main', {}, [
      w('tabcontainer', 'invoiceTabs', {}, [
        w('tabpage', 'openTab', { caption: 'Open' }, [
          w('legacydatagrid', 'openInvoices', { dataSource: 'database from Sales.Invoice where [Sent = false()] sort by DueDate' }, [
            w('controlbar', 'openBar', {}, [w('actionbutton', 'search', { caption: 'Search', onClick: 'Search' }), toolbarButton('resend', 'Send again', 'microflow', 'Sales.ACT_Invoice_Create')]),
            w('column', 'invNumber', { caption: 'Invoice', attribute: 'InvoiceNumber' }),
            w('column', 'invDue', { caption: 'Due', attribute: 'DueDate' }),
            w('column', 'invAmount', { caption: 'Amount', attribute: 'Amount' }),
          ], { entities: ['Sales.Invoice'] }),
        ]),
        w('tabpage', 'sentTab', { caption: 'Sent' }, [
          w('groupbox', 'sentBox', { caption: 'Sent to accounting', collapsible: 'Yes, initially collapsed' }, [
            w('templategrid', 'sentInvoices', { dataSource: 'database from Sales.Invoice where [Sent = true()]' }, [
              w('dynamictext', 'sentNumber', { content: '{1}', contentParams: '({1} = $currentObject/InvoiceNumber)' }),
            ], { entities: ['Sales.Invoice'] }),
          ]),
        ]),
      ]),
    ]),
  ]),

  page('Order_Print', 'page', { folder: 'Orders', excluded: true, layout: 'Atlas_Core.Atlas_Default', title: 'Print order', params: [['Order', 'Sales.Order']] }, [
    w('placeholder', 'Main', {}, [w('htmlelement', 'printFrame', { tagName: 'iframe' })]),
  ]),
];

const documents = [
  doc('MaxOrderLines', 'constant', { folder: 'Orders', doc: 'More lines than this make an order a bulk order, which the warehouse confirms by hand.', properties: { Type: 'Integer', 'Default value': '50', 'Exposed to client': 'No' } }),
  doc('InvoiceApiUrl', 'constant', { folder: 'Invoices', doc: 'Where accounting receives invoices. Each environment sets its own.', properties: { Type: 'String', 'Default value': 'https://accounting.example.com/api/v2/invoices', 'Exposed to client': 'No' } }),
  doc('InvoiceQueue', 'queue', { folder: 'Invoices', doc: 'Sends invoices that accounting could not take the first time.', properties: { Threads: '2', Scope: 'Cluster-wide', 'Retry': 'Exponential, 5 attempts, first after 1 minute' }, links: [{ name: 'Sales.ACT_Invoice_Create', type: 'microflow' }] }),
  doc('JSON_Invoice', 'jsonstructure', {
    folder: 'Invoices',
    mapping: [el('(Object)', null, [el('number (String)'), el('date (DateTime)'), el('amount (Decimal)'), el('order (Object)', null, [el('number (Integer)'), el('customer (String)')])])],
    code: [{ title: 'JSON snippet', text: '{\n  "number": "INV-2025-0042",\n  "date": "2025-05-14T10:00:00Z",\n  "amount": 1249.5,\n  "order": { "number": 1042, "customer": "Brightside Bikes" }\n}' }],
  }),
  doc('EXP_Invoice', 'exportmapping', {
    folder: 'Invoices',
    properties: { 'Schema source': 'Sales.JSON_Invoice', 'Parameter': 'Sales.Invoice' },
    mapping: [el('Invoice (Object)', 'Sales.Invoice', [el('number ← InvoiceNumber'), el('date ← InvoiceDate'), el('amount ← Amount'), el('order (Object) via Sales.Invoice_Order', 'Sales.Order', [el('number ← OrderNumber'), el('customer ← Name', 'Customers.Customer')])])],
    links: [{ name: 'Sales.JSON_Invoice', type: 'jsonstructure' }, { name: 'Sales.Invoice', type: 'entity' }, { name: 'Sales.Order', type: 'entity' }],
  }),
  doc('EXP_Order', 'exportmapping', {
    folder: 'API', properties: { 'Schema source': 'Sales.JSON_Invoice', Parameter: 'Sales.Order' },
    mapping: [el('Order (Object)', 'Sales.Order', [el('number ← OrderNumber'), el('status ← Status'), el('total ← Total')])],
    links: [{ name: 'Sales.JSON_Invoice', type: 'jsonstructure' }, { name: 'Sales.Order', type: 'entity' }],
  }),
  doc('IMM_Order', 'importmapping', {
    folder: 'API', properties: { 'Schema source': 'Sales.JSON_Invoice', 'If no object was found': 'Create', 'Commit': 'No' },
    mapping: [el('Order (Object)', 'Sales.Order', [el('number → OrderNumber'), el('customer (Object) via Sales.Order_Customer', 'Customers.Customer', [el('name → Name')])])],
    links: [{ name: 'Sales.JSON_Invoice', type: 'jsonstructure' }, { name: 'Sales.Order', type: 'entity' }, { name: 'Customers.Customer', type: 'entity' }],
  }),
  doc('OrderAPI', 'publishedrestservice', {
    folder: 'API',
    doc: 'Lets the web shop read, place and cancel orders.',
    properties: { Location: 'rest/orders/v1', Version: '1.0.0', Authentication: 'Username and password', 'Allowed origins': 'https://shop.orderdesk.example.com' },
    resources: [
      { name: 'orders', operations: [
        { method: 'GET', url: '/orders/{id}', microflow: 'Sales.API_GetOrder', exportMapping: 'Sales.EXP_Order', notes: ['Answers 404 when there is no such order.'] },
        { method: 'POST', url: '/orders', microflow: 'Sales.API_PostOrder', importMapping: 'Sales.IMM_Order', exportMapping: 'Sales.EXP_Order', commit: 'Yes', notes: [] },
        { method: 'PATCH', url: '/orders/{id}', microflow: 'Sales.API_PostOrder', importMapping: 'Sales.IMM_Order', commit: 'Yes', notes: ['Only drafts can be changed.'] },
        { method: 'DELETE', url: '/orders/{id}', microflow: 'Sales.API_CancelOrder', notes: ['Cancels the order; orders are never removed.'] },
      ] },
      { name: 'invoices', operations: [] },
    ],
    roles: [ADMIN],
    links: [
      { name: 'Sales.API_GetOrder', type: 'microflow' }, { name: 'Sales.API_PostOrder', type: 'microflow' }, { name: 'Sales.API_CancelOrder', type: 'microflow' },
      { name: 'Sales.EXP_Order', type: 'exportmapping' }, { name: 'Sales.IMM_Order', type: 'importmapping' }, { name: 'Sales.Order', type: 'entity' },
    ],
  }),
];

export default module('Sales', 'own', {
  roles: [
    ['Administrator', 'Manages orders, invoices and discounts.'],
    ['SalesRep', 'Enters and submits orders for their own customers.'],
    ['Viewer', 'Sees submitted orders and invoices.'],
    ['Auditor', 'Reads everything for the yearly audit. Not given to any user role yet.'],
  ],
  entities,
  associations,
  enumerations,
  flows,
  pages,
  documents,
  others: [other('WF_OrderApproval', 'workflow', 'Orders'), other('Images', 'imagecollection'), other('OrderEvents', 'businesseventservice', 'API')],
});
