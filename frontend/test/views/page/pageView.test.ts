import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { key, press, texts } from '../../dom';
import { pageDocument, pageMessage, pageView } from './pageFixture';
import { column, w } from './widgets';

const HOSTILE = '<img src=x onerror="window.ran=1">';

function orderPage() {
  return pageDocument(
    'Sales.Order_NewEdit',
    [
      w('placeholder', 'Main', {}, [
        w('dataview', 'orderView', { dataSource: '$Order' }, [
          w('statictext', 'heading', { caption: `Order {1} ${HOSTILE}`, captionParams: '({1} = $currentObject/Number)' }, [], { id: 'heading' }),
          w('layoutgrid', 'grid', {}, [w('row', 'row1', {}, [
            { ...column('6', w('textbox', 'number', { label: 'Number' }, [], { id: 'number' })), id: 'c1' },
            { ...column('6'), id: 'c2' },
            { ...column('4'), id: 'c3' },
          ], { id: 'row1' })], { id: 'grid' }),
          w('actionbutton', 'pick', { caption: 'Find…', visible: 'false' }, [], { id: 'pick', opens: [{ type: 'page', name: 'Customers.Customer_Overview' }] }),
          w('actionbutton', 'cancel', { caption: 'Cancel order' }, [], { id: 'cancel', opens: [{ type: 'microflow', name: 'Sales.ACT_Order_Cancel' }] }),
        ], { id: 'view' }),
      ], { id: 'main' }),
    ],
    { layout: 'Sales.SalesLayout', documentation: HOSTILE, title: 'Edit order', roles: ['Sales.Administrator'] },
  );
}

describe('the page structure view', () => {
  test('draws the header, the boxes in their rows, the tree and the document details; texts from the project stay text', async () => {
    const { view, $, $$, box, row, page } = pageView();
    await view.receive(pageMessage(orderPage()));
    assert.equal($('#name').textContent, 'Order_NewEdit');
    assert.equal($('#place').textContent, 'Sales · Orders · page');
    assert.equal($('#toggle-layout').hidden, false, 'the page has a layout');

    assert.equal(box('heading').querySelector('.text')!.textContent, `Order {Number} ${HOSTILE}`);
    assert.equal(page.document.querySelector('img'), null, 'no markup from the project becomes an element');
    const [line1, line2] = $$('.widget[data-id="row1"] > .line-up, .widget[data-id="row1"] > .widget');
    assert.deepEqual([...line1.children].map((child) => [(child as HTMLElement).dataset.id, (child as HTMLElement).style.flexGrow]), [['c1', '6'], ['c2', '6']]);
    assert.equal(line2.dataset.id, 'c3', 'a line of one column is the column itself');
    assert.deepEqual([box('view').className, box('number').className], ['widget data frame', 'widget input']);
    assert.deepEqual(texts(box('pick').querySelectorAll('.head > *')), ['Button', 'pick', 'hidden', '↗']);
    assert.equal(box('pick').querySelector<HTMLElement>('.go')!.title, 'Open Customers.Customer_Overview');
    assert.deepEqual(JSON.parse(box('pick').getAttribute('data-vscode-context')!), {
      webviewSection: 'widget', preventDefaultContextMenuItems: true, qapName: 'pick', qapOpensType: 'page', qapOpensName: 'Customers.Customer_Overview',
    });
    assert.equal(JSON.parse($('#structure').getAttribute('data-vscode-context')!).qapRef, 'page:Sales.Order_NewEdit');

    assert.deepEqual(texts(row('heading').children), ['', '', 'Text', `Order {Number} ${HOSTILE}`]);
    assert.equal(row('view').getAttribute('aria-level'), '2');
    assert.equal(row('main').getAttribute('tabindex'), '0', 'with nothing selected the first row is the tab stop');

    const details = $('#details');
    assert.equal(details.querySelector('h2')!.textContent, 'Order_NewEdit');
    assert.equal(details.querySelector('.doc')!.textContent, HOSTILE);
    assert.deepEqual(texts(details.querySelectorAll('h3')), ['Layout', 'Properties', 'Visible for', 'Pages', 'Microflows', 'MDL']);
    assert.equal(details.querySelector('.overlay-add')!.textContent, '+ Annotation');
    assert.deepEqual(texts(details.querySelectorAll('.attribute .value')), ['Edit order', '11']);
  });

  test('selection both ways: a box selects its row, keys walk the tree and open or close it, a click outside clears', async () => {
    const { view, $, box, row } = pageView();
    await view.receive(pageMessage(orderPage()));
    press(box('number').querySelector('.text') ?? box('number'), 'click');
    assert.ok(box('number').classList.contains('selected'));
    assert.equal(row('number').getAttribute('aria-selected'), 'true');
    assert.equal($('#details h2').textContent, 'number');
    assert.equal($('#details p.dim').textContent, 'Text box');

    key(row('number'), 'ArrowUp');
    assert.ok(box('c1').classList.contains('selected') && !box('number').classList.contains('selected'));
    key(row('c1'), 'ArrowLeft');
    assert.equal(row('c1').getAttribute('aria-expanded'), 'false', 'ArrowLeft closes an open widget');
    assert.equal(row('number'), null, 'its children leave the tree');
    key(row('c1'), 'ArrowLeft');
    assert.ok(box('row1').classList.contains('selected'), 'then selects the parent');

    // A click on a box inside a closed widget opens the tree down to it.
    press(box('number'), 'click');
    assert.equal(row('c1').getAttribute('aria-expanded'), 'true');
    assert.equal(row('number').getAttribute('tabindex'), '0');

    press($('#structure'), 'click');
    assert.equal($('#structure .selected'), null, 'a click outside every box clears the selection');
    press(row('grid').querySelector('.arrow')!, 'click');
    assert.equal(row('row1'), null, 'the arrow toggles');
    assert.equal($('#structure .selected'), null, 'and selects nothing');
  });

  test('the search keeps matches with their ancestors; one that keeps nothing says so', async () => {
    const { view, $, $$ } = pageView();
    await view.receive(pageMessage(orderPage()));
    const search = $<HTMLInputElement>('#search');
    search.value = 'currentObject/NUMBER';
    search.dispatchEvent(new Event('input'));
    assert.deepEqual($$('.tree-row').map((row) => row.dataset.id), ['main', 'view', 'heading'], 'a property value matches');
    assert.equal($('.tree-empty').hidden, true);
    search.value = 'cancel order';
    search.dispatchEvent(new Event('input'));
    assert.deepEqual($$('.tree-row').map((row) => row.dataset.id), ['main', 'view', 'cancel']);
    search.value = 'nowhere';
    search.dispatchEvent(new Event('input'));
    assert.deepEqual([$$('.tree-row').length, $('.tree-empty').hidden, $('.tree-empty').textContent], [0, false, 'Nothing found.']);
  });

  test('targets: pages open here with the history, flows in the flow view; Back returns with the selection', async () => {
    const { view, posts, $, box } = pageView();
    await view.receive(pageMessage(orderPage()));
    press(box('number'), 'click');
    press(box('cancel').querySelector('.go')!, 'click');
    assert.deepEqual(posts.at(-1), { type: 'flow', name: 'Sales.ACT_Order_Cancel' });
    assert.equal($('#back').hidden, true, 'a flow is no step in this panel');

    press(box('pick'), 'dblclick');
    assert.deepEqual(posts.at(-1), { type: 'open', ref: { name: 'Customers.Customer_Overview', kind: 'page' } });
    await view.receive(pageMessage(pageDocument('Customers.Customer_Overview', [w('title', 'heading', { caption: 'Customers' }, [], { id: 'h' })])));
    assert.equal($('#name').textContent, 'Customer_Overview');
    assert.equal($('#back').hidden, false);
    assert.equal($('#back').title, 'Back to Order_NewEdit (Alt+Left)');
    assert.equal($('#structure .selected'), null, 'another document starts without a selection');

    press($('#back'), 'click');
    assert.deepEqual(posts.at(-1), { type: 'open', ref: { name: 'Sales.Order_NewEdit', kind: 'page' } });
    await view.receive(pageMessage(orderPage()));
    assert.ok(box('number').classList.contains('selected'), 'the return restores the selection');
    assert.equal($('#back').hidden, true);

    // A step forward that fails leaves no entry behind.
    view.receive({ type: 'goTo', ref: { name: 'Sales.Gone', kind: 'snippet' } });
    assert.deepEqual(posts.at(-1), { type: 'open', ref: { name: 'Sales.Gone', kind: 'snippet' } });
    view.receive({ type: 'error', message: 'there is no snippet Sales.Gone' });
    assert.equal($('#back').hidden, true);
    assert.equal($('#status').textContent, 'there is no snippet Sales.Gone');
  });

  test('a refresh keeps the selection unless the widget at its id changed', async () => {
    const { view, box } = pageView();
    await view.receive(pageMessage(orderPage()));
    press(box('number'), 'click');
    await view.receive(pageMessage(orderPage()));
    assert.ok(box('number').classList.contains('selected'));
    const moved = orderPage();
    (moved.widgets[0].children[0].children[1].children[0].children[0] as unknown as { children: unknown[] }).children = [w('checkbox', 'paid', {}, [], { id: 'number' })];
    await view.receive(pageMessage(moved));
    assert.equal(box('number').classList.contains('selected'), false);
  });

  test('the layout: shown around the page with an extra placeholder, turned off at once, errors after the drawing', async () => {
    const { view, posts, $, $$ } = pageView();
    const page = orderPage();
    page.widgets.push(w('placeholder', 'Sidebar', {}, [w('statictext', 'tip', { caption: 'Tip' }, [], { id: 'tip' })], { id: 'side' }));
    const layout = pageDocument('Sales.SalesLayout', [w('container', 'frame', {}, [w('placeholder', 'Main', {}, [], { id: 'p' })], { id: 'f' })], { kind: 'layout' });
    await view.receive(pageMessage(page, { showLayout: true, layouts: [layout], layoutError: 'Could not read layout Atlas_Core.Atlas_Default: it is gone' }));
    assert.equal($('#toggle-layout').getAttribute('aria-pressed'), 'true');
    assert.deepEqual($$('.widget.around').map((box) => box.dataset.id), ['l0-f', 'l0-p', 'l0-Sidebar']);
    assert.ok($('.tree-row.around'));
    assert.equal($('#status').textContent, 'Could not read layout Atlas_Core.Atlas_Default: it is gone');
    assert.ok($('#status').classList.contains('error'));

    key($('#structure'), 'l');
    view.toggleLayout();
    assert.deepEqual(posts.at(-1), { type: 'showLayout', on: false });
    await new Promise((resolve) => setTimeout(resolve, 50));
    assert.equal($$('.widget.around').length, 0, 'off draws without the layout at once');
    assert.equal($('#toggle-layout').getAttribute('aria-pressed'), 'false');

    view.toggleLayout();
    assert.deepEqual(posts.at(-1), { type: 'showLayout', on: true });
    assert.equal($$('.widget.around').length, 0, 'on waits for the host');
  });

  test('a snippet has no layout: the toggle is hidden and does nothing', async () => {
    const { view, posts, $ } = pageView();
    await view.receive(pageMessage(pageDocument('Sales.Row', [], { kind: 'snippet' })));
    assert.equal($('#toggle-layout').hidden, true);
    assert.equal($('#structure').textContent, 'There are no widgets in this document.');
    const before = posts.length;
    view.toggleLayout();
    assert.equal(posts.length, before);
    assert.equal($('#structure').hasAttribute('data-vscode-context'), true);
    assert.equal(JSON.parse($('#structure').getAttribute('data-vscode-context')!).qapRef, undefined, 'no reference for a snippet');
  });
});
