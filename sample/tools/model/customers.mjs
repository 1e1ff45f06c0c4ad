// The Customers module: customers, their addresses, categories and contact persons.
import { act, assoc, attr, decision, doc, end, entity, enumAttr, enumeration, flow, handler, module, opens, page, rule, start, w } from './helpers.mjs';

const ADMIN = 'Customers.Administrator';
const USER = 'Customers.User';

const entities = [
  entity('Customer', 'persistent', [
    attr('CustomerNumber', 'AutoNumber', { unique: true, default: 1 }),
    attr('Name', 'String', { required: true }),
    attr('Email', 'String', { unique: true, doc: 'Where order confirmations go.' }),
    attr('Phone', 'String', { length: 50 }),
    enumAttr('Type', 'Customers.CustomerType', { default: 'Consumer', required: true }),
    attr('CreditLimit', 'Decimal', { default: 1000 }),
    attr('Active', 'Boolean', { default: true }),
  ], {
    doc: 'A person or company that orders from us.',
    handlers: [handler('before', 'commit', 'Customers.BCo_Customer', true)],
    rules: [rule([ADMIN], 'crwd'), rule([USER], 'rw', { members: { CreditLimit: 'ReadOnly', CustomerNumber: 'ReadOnly' } })],
  }),
  entity('Address', 'persistent', [
    attr('Street', 'String', { required: true }),
    attr('HouseNumber', 'String', { length: 20 }),
    attr('PostalCode', 'String', { length: 20, required: true }),
    attr('City', 'String', { required: true }),
    attr('Country', 'String', { length: 100, default: 'Netherlands' }),
  ], { rules: [rule([ADMIN], 'crwd'), rule([USER], 'crw')] }),
  entity('Category', 'persistent', [
    attr('Name', 'String', { length: 100, required: true, unique: true }),
    attr('DiscountPercentage', 'Decimal', { default: 0 }),
  ], { doc: 'Groups customers that get the same discount.', rules: [rule([ADMIN], 'crwd'), rule([USER], 'r')] }),
  entity('ContactPerson', 'persistent', [
    attr('FirstName', 'String', { length: 100 }),
    attr('LastName', 'String', { length: 100, required: true }),
    attr('Role', 'String', { length: 100 }),
  ], { doc: 'The people we talk to at a business customer. No access rules yet.' }),
  entity('CustomerSearch', 'non-persistent', [
    attr('SearchText', 'String'),
    attr('OnlyActive', 'Boolean', { default: true }),
  ], { rules: [rule([USER, ADMIN], 'crw')] }),
];

const associations = [
  assoc('Address_Customer', 'Customers.Address', 'Customers.Customer'),
  assoc('Customer_Category', 'Customers.Customer', 'Customers.Category'),
  assoc('ContactPerson_Customer', 'Customers.ContactPerson', 'Customers.Customer'),
  assoc('Customer_Account', 'Customers.Customer', 'Administration.Account'),
  assoc('CustomerSearch_Category', 'Customers.CustomerSearch', 'Customers.Category', { set: true }),
];

const flows = [
  flow('BCo_Customer', 'microflow', { folder: 'Events', params: [['Customer', 'Customers.Customer']], returns: 'Boolean' }, [
    start(),
    decision('d1', 'Is the e-mail address valid?', "$Customer/Email = empty or isMatch($Customer/Email, '^[^@ ]+@[^@ ]+$')"),
    act('s2', 'validation-feedback', 'Ask for a valid address', { entities: ['Customers.Customer'], values: { Object: '$Customer', Member: 'Email', Message: "'This is not an e-mail address.'" } }),
    end('e1', { returnValue: 'false' }),
    end('e2', { returnValue: 'true' }),
  ], [['start', 'd1'], ['d1', 'e2', { label: 'true' }], ['d1', 's2', { label: 'false' }], ['s2', 'e1']]),
  flow('ACT_Customer_Search', 'nanoflow', { folder: 'Search', params: [['CustomerSearch', 'Customers.CustomerSearch']], roles: [USER, ADMIN] }, [
    start(),
    act('s2', 'call-javascript-action', 'Get the location of the device', { output: 'Position', values: { Action: 'Customers.JS_GetGeolocation', 'High accuracy': 'false' } }),
    act('s3', 'call-nanoflow', 'Refresh the list', { calls: 'Customers.NAV_Customer_Refresh', values: { Nanoflow: 'Customers.NAV_Customer_Refresh', CustomerSearch: '$CustomerSearch' } }),
    end('end'),
  ], [['start', 's2'], ['s2', 's3'], ['s3', 'end']]),
  flow('NAV_Customer_Refresh', 'nanoflow', { folder: 'Search', params: [['CustomerSearch', 'Customers.CustomerSearch']], roles: [USER, ADMIN] }, [
    start(),
    act('s2', 'retrieve-list', 'Retrieve the matching customers', { output: 'Customers', entities: ['Customers.Customer'], values: { 'XPath constraint': '[contains(Name, $CustomerSearch/SearchText)]', Range: 'First 50' } }),
    end('end'),
  ], [['start', 's2'], ['s2', 'end']]),
  flow('ACT_Customer_Deactivate', 'microflow', { params: [['Customer', 'Customers.Customer']], roles: [ADMIN] }, [
    start(),
    act('s2', 'change-object', 'Deactivate the customer', { entities: ['Customers.Customer'], values: { Object: '$Customer', Active: 'false', Commit: 'Yes' } }),
    act('s3', 'show-information', 'Tell the user', { values: { Message: "$Customer/Name + ' can no longer order.'" } }),
    end('end'),
  ], [['start', 's2'], ['s2', 's3'], ['s3', 'end']]),
];

const pages = [
  page('Customer_Overview', 'page', { layout: 'Atlas_Core.Atlas_Default', title: 'Customers', roles: [ADMIN, USER] }, [
    w('placeholder', 'Main', {}, [
      w('title', 'heading', { caption: 'Customers' }),
      w('gallery', 'customerGallery', { dataSource: 'database from Customers.Customer where [Active = true()] sort by Name', desktopColumns: '3' }, [
        w('textfilter', 'nameFilter', { attribute: 'Name', placeholder: 'Search by name' }),
        w('snippetcall', 'card', { snippet: 'Customers.Customer_Card' }, [], { opens: opens('snippet', 'Customers.Customer_Card') }),
      ], { widgetId: 'com.mendix.widget.web.gallery.Gallery', entities: ['Customers.Customer'] }),
      w('actionbutton', 'deactivate', { caption: 'Deactivate', onClick: 'Call microflow Customers.ACT_Customer_Deactivate', visible: "$currentUser/System.UserRoles = 'Administrator'" }, [], { opens: opens('microflow', 'Customers.ACT_Customer_Deactivate') }),
    ]),
  ]),
  page('Customer_NewEdit', 'page', { layout: 'Atlas_Core.PopupLayout', title: 'Customer', params: [['Customer', 'Customers.Customer']], roles: [ADMIN, USER] }, [
    w('placeholder', 'Main', {}, [
      w('dataview', 'customerView', { dataSource: '$Customer' }, [
        w('layoutgrid', 'grid', {}, [
          w('row', 'r1', {}, [
            w('column', 'c1', { desktopWidth: '8' }, [w('textbox', 'name', { label: 'Name', attribute: 'Name' })]),
            w('column', 'c2', { desktopWidth: '4' }, [w('dropdown', 'type', { label: 'Type', attribute: 'Type' })]),
          ]),
          w('row', 'r2', {}, [
            w('column', 'c3', { desktopWidth: '6' }, [w('textbox', 'email', { label: 'E-mail', attribute: 'Email' })]),
            w('column', 'c4', { desktopWidth: '6' }, [w('textbox', 'phone', { label: 'Phone', attribute: 'Phone' })]),
          ]),
        ]),
        w('referenceselector', 'category', { label: 'Category', attribute: 'Customers.Customer_Category/Customers.Category/Name' }, [], { entities: ['Customers.Category'] }),
        w('switch', 'active', { label: 'Active', attribute: 'Active' }),
        w('footer', 'footer', {}, [w('actionbutton', 'save', { caption: 'Save', onClick: 'Save changes' })]),
      ], { entities: ['Customers.Customer'] }),
    ]),
  ]),
  page('Customer_Card', 'snippet', { params: [['Customer', 'Customers.Customer']] }, [
    w('groupbox', 'card', { caption: 'Customer' }, [
      w('dynamictext', 'name', { content: '{1}', contentParams: '({1} = $Customer/Name)' }),
      w('dynamictext', 'email', { content: '{1}', contentParams: '({1} = $Customer/Email)' }),
      w('linkbutton', 'open', { caption: 'Open', onClick: 'Show page Customers.Customer_NewEdit' }, [], { opens: opens('page', 'Customers.Customer_NewEdit') }),
    ]),
  ]),
];

export default module('Customers', 'own', {
  roles: [['Administrator', 'Manages customers and categories.'], ['User', 'Looks up and edits customers.']],
  entities,
  associations,
  enumerations: [enumeration('CustomerType', [['Consumer'], ['Business', 'Business customer'], ['Reseller']])],
  flows,
  pages,
  documents: [
    doc('MaxSearchResults', 'constant', { folder: 'Search', properties: { Type: 'Integer', 'Default value': '50', 'Exposed to client': 'Yes' } }),
    doc('JS_GetGeolocation', 'javascriptaction', {
      folder: 'Search',
      doc: 'The position of the device, for sorting customers by distance.',
      properties: { 'Return type': 'String', Platform: 'All' },
      params: [{ name: 'highAccuracy', type: 'Boolean', documentation: 'Use GPS when the device has it.' }],
      code: [{ title: 'JavaScript', text: 'export async function JS_GetGeolocation(highAccuracy) {\n\t// BEGIN USER CODE\n\tconst position = await new Promise((resolve, reject) =>\n\t\tnavigator.geolocation.getCurrentPosition(resolve, reject, { enableHighAccuracy: highAccuracy }));\n\treturn `${position.coords.latitude},${position.coords.longitude}`;\n\t// END USER CODE\n}' }],
    }),
  ],
});
