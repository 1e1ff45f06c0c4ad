import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { documentPage } from '../../../src/extension/modelPanels/documentMarkup';
import { DocumentView } from '../../../src/views/document/documentView';
import { readDocument } from '../../../src/views/document/documentModel';
import { usedLinks } from '../../../src/views/document/links';
import { press, texts } from '../../dom';
import { panelBody } from '../page/pageFixture';
import { installView } from '../viewPage';

const HOSTILE = '<script>window.ran = 1</script><b>bold</b>';

function view() {
  const page = installView(panelBody(documentPage({ csp: 'self', nonce: '0', script: 'doc.js', style: 'webview.css' })));
  const posts: unknown[] = [];
  const shown = new DocumentView((message) => posts.push(message));
  const $ = <T extends HTMLElement = HTMLElement>(selector: string) => page.document.querySelector<T>(selector)!;
  const $$ = (selector: string) => [...page.document.querySelectorAll<HTMLElement>(selector)];
  const link = (name: string) => $$('button.link').find((button) => button.textContent === name)!;
  return { page, shown, posts, $, $$, link };
}

const service = {
  qualifiedName: 'Sales.OrderAPI',
  name: 'OrderAPI',
  module: 'Sales',
  folder: 'API',
  type: 'publishedrestservice',
  documentation: `Lets the shop place orders.\n${HOSTILE}`,
  properties: [{ name: 'Location', value: 'rest/orders/v1' }, { name: 'Schema', value: 'Sales.JSON_Order' }, { name: 'Parameter', value: 'Sales.Order' }],
  resources: [
    {
      name: 'orders',
      operations: [
        { method: 'GET', url: '/orders/{id}', microflow: 'Sales.API_GetOrder', exportMapping: 'Sales.EXP_Order', notes: ['Answers 404 when there is no such order.'] },
        { method: 'PATCH', url: '/orders/{id}', microflow: 'Sales.API_PostOrder', importMapping: 'Sales.IMM_Order', commit: 'Yes', notes: [] },
        { method: 'BREW coffee', url: '/pot', notes: [] },
      ],
    },
    { name: 'invoices', operations: [] },
  ],
  roles: ['Sales.Administrator'],
  links: [
    { name: 'Sales.API_GetOrder', type: 'microflow' },
    { name: 'Sales.API_PostOrder', type: 'microflow' },
    { name: 'Sales.EXP_Order', type: 'exportmapping' },
    { name: 'Sales.IMM_Order', type: 'importmapping' },
    { name: 'Sales.JSON_Order', type: 'jsonstructure' },
    { name: 'Sales.Order', type: 'entity' },
    { name: 'Sales.Customer', type: 'entity' },
    { name: 'Sales.Customer', type: 'entity' },
    { name: 'Sales.Home', type: 'page' },
  ],
  code: [],
  mapping: [],
  parameters: [],
  source: 'create rest service Sales.OrderAPI',
};

describe('the document view', () => {
  test('"Uses": no link that a property value or an operation shows already, and none twice', () => {
    assert.deepEqual(usedLinks(readDocument(service)!), [
      { name: 'Sales.Customer', type: 'entity' },
      { name: 'Sales.Home', type: 'page' },
    ]);
  });

  test('a published REST service: its resources, operations in their methods with their links, access and uses', async () => {
    const { shown, posts, $, $$, link, page } = view();
    shown.receive({ type: 'document', document: service });
    assert.equal($('#name').textContent, 'OrderAPI');
    assert.equal($('#place').textContent, 'Sales · Published REST service · API');
    assert.equal($('#back').hidden, true);
    assert.equal($('.doc').textContent, `Lets the shop place orders.\n${HOSTILE}`);
    assert.equal(page.document.querySelector('#document script, #document b'), null, 'markup stays text');

    assert.deepEqual(texts($$('#document h3')), ['Properties', 'Resources', 'Access', 'Uses']);
    assert.equal(link('Sales.JSON_Order').title, 'Open json structure Sales.JSON_Order', 'a property naming a document links to it');
    assert.equal($$('.property .value').find((value) => value.textContent === 'Sales.Order') !== undefined, true, 'an entity value stays text');

    assert.deepEqual($$('.operation').map((box) => box.className), ['operation get', 'operation patch', 'operation']);
    assert.deepEqual(texts($$('.operation')[0].querySelectorAll('.method, .url, .property, .note')), [
      'GET', '/orders/{id}', 'MicroflowSales.API_GetOrder', 'Export mappingSales.EXP_Order', 'Answers 404 when there is no such order.',
    ]);
    assert.deepEqual(texts($$('.operation')[1].querySelectorAll('.property')), ['MicroflowSales.API_PostOrder', 'Import mappingSales.IMM_Order', 'CommitYes']);
    assert.equal($$('.resource')[1].querySelector('.dim')!.textContent, 'No operations.');
    assert.deepEqual(texts($$('#document .property').slice(-3)), ['Module roleSales.Administrator', 'EntitySales.Customer', 'PageSales.Home']);
    assert.equal($$('button.link').some((button) => button.textContent === 'Sales.Home'), false, 'a page cannot open here: its name is text');

    press(link('Sales.API_GetOrder'), 'click');
    assert.deepEqual(posts.at(-1), { type: 'flow', name: 'Sales.API_GetOrder' });
    press(link('Sales.Customer'), 'click');
    assert.deepEqual(posts.at(-1), { type: 'entity', id: 'Sales.Customer' });
    assert.equal($<HTMLDetailsElement>('details.source').open, false);
    assert.equal($('details.source summary').textContent, 'MDL');
  });

  test('documents open here with a back history; the shown one does not open again; a failed step leaves no entry', () => {
    const { shown, posts, $, link } = view();
    shown.receive({ type: 'document', document: service });
    const scroller = $('#document');
    scroller.scrollTop = 120;
    press(link('Sales.EXP_Order'), 'click');
    assert.deepEqual(posts.at(-1), { type: 'open', ref: { name: 'Sales.EXP_Order', type: 'exportmapping' } });
    shown.receive({ type: 'loading' });
    assert.equal($('#status').textContent, 'Reading the Mendix project…');
    shown.receive({
      type: 'document',
      document: { qualifiedName: 'Sales.EXP_Order', name: 'EXP_Order', module: 'Sales', type: 'exportmapping', links: [{ name: 'Sales.EXP_Order', type: 'exportmapping' }], mapping: [{ text: 'Order (Object)', entity: 'Sales.Order', children: [{ text: 'number ← Number', children: [] }] }], source: 'x' },
    });
    assert.equal($('#status').hidden, true);
    assert.equal($('#back').hidden, false);
    assert.equal($('#back').hasAttribute('title'), false, 'no tooltip in this view');
    const entity = link('Order (Object)');
    assert.equal(entity.title, 'Show Sales.Order in the domain model');
    assert.equal($('.mapping .mapping li').textContent, 'number ← Number');

    const count = posts.length;
    press(link('Sales.EXP_Order'), 'click');
    assert.equal(posts.length, count, 'a link to the document shown does nothing');

    press($('#back'), 'click');
    assert.deepEqual(posts.at(-1), { type: 'open', ref: { name: 'Sales.OrderAPI', type: 'publishedrestservice' } });
    shown.receive({ type: 'error', message: 'qap failed' });
    assert.equal($('#back').hidden, false, 'a failed step back keeps the history');
    assert.equal($('#name').textContent, 'EXP_Order', 'the document stays on screen');
    press($('#back'), 'click');
    shown.receive({ type: 'document', document: service });
    assert.equal($('#back').hidden, true);

    shown.receive({ type: 'goTo', ref: { name: 'Sales.Gone', type: 'constant' } });
    shown.receive({ type: 'error', message: 'there is no constant Sales.Gone' });
    assert.equal($('#back').hidden, true, 'the failed step forward removed its entry');
    assert.ok($('#status').classList.contains('error'));
  });

  test('a document with only its source: the empty text and the MDL', () => {
    const { shown, $ } = view();
    shown.receive({ type: 'document', document: { qualifiedName: 'Sales.Max', name: 'Max', module: 'Sales', type: 'constant', source: 'create constant Sales.Max' } });
    assert.equal($('#document .content > p.dim').textContent, 'This document has no properties.');
    assert.equal($('details.source pre').textContent, 'create constant Sales.Max');
    assert.equal($('#place').textContent, 'Sales · Constant');
  });

  test('code blocks are shown verbatim under their titles', () => {
    const { shown, $$ } = view();
    shown.receive({ type: 'document', document: { qualifiedName: 'M.Act', name: 'Act', type: 'javaaction', code: [{ title: 'Act.java', text: '\tif (a < b) {}' }], source: '' } });
    assert.deepEqual(texts($$('#document h3')), ['Act.java']);
    assert.equal($$('pre.code')[0].textContent, '\tif (a < b) {}');
  });
});
