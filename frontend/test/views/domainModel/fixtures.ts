// A small domain model in qap's shapes, with what the view's rules turn on: modules of every
// origin, all kinds of links, a self-association, event handlers, enumerations and flows. And an
// ELK worker that runs elkjs in-process, for the view's tests.
import ELK from 'elkjs/lib/elk.bundled.js';
import { readDomainModel, readUsage, type DomainModel, type Usage } from '../../../src/views/domainModel/documents';

const attribute = (name: string, type: string, extra: Record<string, unknown> = {}) => ({
  name,
  type,
  required: false,
  unique: false,
  calculated: false,
  ...extra,
});

export const MODEL_DOCUMENT = {
  schemaVersion: 1,
  modules: [
    { name: 'Sales', origin: 'own' },
    { name: 'Customers', origin: 'own' },
    { name: 'Codes', origin: 'own' },
    { name: 'Admin', origin: 'marketplace' },
    { name: 'System', origin: 'system' },
  ],
  entities: [
    {
      qualifiedName: 'Sales.Order',
      module: 'Sales',
      name: 'Order',
      kind: 'persistent',
      documentation: 'An order.\nOf a customer.',
      attributes: [
        attribute('Number', 'AutoNumber', { required: true, unique: true, default: '1000' }),
        attribute('Status', 'Enumeration', { enumeration: 'Sales.Status', required: true }),
        attribute('Total', 'Decimal', { calculated: true }),
        attribute('OldStatus', 'Enumeration', { enumeration: 'Sales.Status' }),
      ],
      eventHandlers: [
        { moment: 'before', event: 'commit', microflow: 'Sales.BCo_Order', raiseError: true },
        { moment: 'after', event: 'create', microflow: 'Sales.ACr_Order', raiseError: false },
        { moment: 'before', event: 'delete', microflow: 'Sales.BCo_Order', raiseError: false },
      ],
      source: 'CREATE PERSISTENT ENTITY Sales.Order (...);',
    },
    { qualifiedName: 'Sales.Line', module: 'Sales', name: 'Line', kind: 'persistent', documentation: '', attributes: [attribute('Quantity', 'Integer')] },
    { qualifiedName: 'Sales.Filter', module: 'Sales', name: 'Filter', kind: 'non-persistent', documentation: '', attributes: [] },
    { qualifiedName: 'Sales.Attachment', module: 'Sales', name: 'Attachment', kind: 'persistent', extends: 'System.FileDocument', documentation: '', attributes: [] },
    { qualifiedName: 'Customers.Customer', module: 'Customers', name: 'Customer', kind: 'persistent', documentation: '', attributes: [attribute('Name', 'String', { required: true })] },
    { qualifiedName: 'Customers.Note', module: 'Customers', name: 'Note', kind: 'view', documentation: '', attributes: [] },
    { qualifiedName: 'Admin.Account', module: 'Admin', name: 'Account', kind: 'persistent', documentation: '', attributes: [attribute('Login', 'String')] },
    { qualifiedName: 'System.FileDocument', module: 'System', name: 'FileDocument', kind: 'persistent', documentation: '', attributes: [attribute('Name', 'String')] },
    { qualifiedName: 'System.User', module: 'System', name: 'User', kind: 'persistent', documentation: '', attributes: [] },
  ],
  enumerations: [
    { qualifiedName: 'Sales.Status', module: 'Sales', name: 'Status', documentation: '', values: [{ name: 'Draft', caption: 'Draft' }, { name: 'Done', caption: 'Finished' }] },
    { qualifiedName: 'Codes.Country', module: 'Codes', name: 'Country', documentation: 'Countries.', values: [{ name: 'NL', caption: 'Netherlands' }] },
  ],
  associations: [
    { qualifiedName: 'Sales.Line_Order', module: 'Sales', name: 'Line_Order', from: 'Sales.Line', to: 'Sales.Order', type: 'Reference', owner: 'Default' },
    { qualifiedName: 'Sales.Order_Customer', module: 'Sales', name: 'Order_Customer', from: 'Sales.Order', to: 'Customers.Customer', type: 'Reference', owner: 'Both' },
    { qualifiedName: 'Sales.Order_Tags', module: 'Sales', name: 'Order_Tags', from: 'Sales.Order', to: 'Sales.Line', type: 'ReferenceSet', owner: 'Default' },
    { qualifiedName: 'Sales.Order_Previous', module: 'Sales', name: 'Order_Previous', from: 'Sales.Order', to: 'Sales.Order', type: 'Reference', owner: 'Default' },
    { qualifiedName: 'Admin.Account_User', module: 'Admin', name: 'Account_User', from: 'Admin.Account', to: 'System.User', type: 'Reference', owner: 'Default' },
  ],
};

export const USAGE_DOCUMENT = {
  schemaVersion: 1,
  flows: [
    {
      qualifiedName: 'Sales.ACT_Submit',
      module: 'Sales',
      name: 'ACT_Submit',
      kind: 'microflow',
      entities: [
        { name: 'Sales.Order', uses: ['parameter', 'commit'] },
        { name: 'Sales.Line', uses: ['retrieve'] },
      ],
    },
    { qualifiedName: 'Sales.BCo_Order', module: 'Sales', name: 'BCo_Order', kind: 'microflow', entities: [{ name: 'Sales.Order', uses: ['parameter'] }] },
    { qualifiedName: 'Customers.NAV_Find', module: 'Customers', name: 'NAV_Find', kind: 'nanoflow', entities: [{ name: 'Customers.Customer', uses: ['retrieve'] }] },
  ],
  failed: ['Sales.Broken'],
};

export const model: DomainModel = readDomainModel(MODEL_DOCUMENT);
export const usage: Usage = readUsage(USAGE_DOCUMENT);

/** Answers elk-api's messages with elkjs run in-process, as its worker would. */
export class InProcessElk extends EventTarget {
  onmessage: ((event: { data: unknown }) => void) | null = null;
  terminated = false;
  private readonly elk = new ELK();

  postMessage(message: { id: number; cmd: string; graph?: never; layoutOptions?: never; options?: never }): void {
    const answer = (reply: { data?: unknown; error?: unknown }) => {
      if (!this.terminated) setTimeout(() => this.onmessage?.({ data: { id: message.id, ...reply } }), 0);
    };
    if (message.cmd !== 'layout') {
      answer({ data: true });
      return;
    }
    this.elk.layout(message.graph!, { layoutOptions: message.layoutOptions, ...(message.options ?? {}) }).then(
      (data) => answer({ data }),
      (error: unknown) => answer({ error }),
    );
  }

  terminate(): void {
    this.terminated = true;
  }
}

export const inProcessElk = () => new InProcessElk() as unknown as Worker;
