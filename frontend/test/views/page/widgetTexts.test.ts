import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { fillParameters, propertyValue, visibility, widgetBinding, widgetText } from '../../../src/views/page/widgetTexts';
import { widgetCategory, widgetLabel } from '../../../src/views/page/widgetTypes';
import { w } from './widgets';

describe('what a widget shows', () => {
  test('a caption with its parameters filled in: Hello {Name}', () => {
    assert.equal(widgetText(w('statictext', 't', { caption: 'Hello {1}', captionParams: '({1} = $currentObject/Name)' })), 'Hello {Name}');
  });

  const fills: [string, string, string | undefined, string][] = [
    ['several entries, one with a path', 'Order {1} for {2}', '({1} = $currentObject/OrderNumber, {2} = $currentObject/Sales.Order_Customer/Customers.Customer/Name)', 'Order {OrderNumber} for {Sales.Order_Customer/Customers.Customer/Name}'],
    ['a format part goes', 'Total {1}', "({1} = $currentObject/LineTotal format ('#,##0.00'))", 'Total {LineTotal}'],
    ['an expression that is no plain path keeps its variable', '{1}', '({1} = $a + $b)', '{$a + $b}'],
    ['a comma inside an expression does not end the entry', '{1} {2}', "({1} = formatDecimal($x, '#'), {2} = $y/Name)", "{formatDecimal($x, '#')} {Name}"],
    ['numbers without an entry stay', '{1} and {3}', '({1} = $x/A)', '{A} and {3}'],
    ['no parameters at all', 'Plain {1}', undefined, 'Plain {1}'],
  ];
  for (const [name, text, parameters, expected] of fills) test(`filling in: ${name}`, () => assert.equal(fillParameters(text, parameters), expected));

  test('which property gives the text: caption, label, content, the snippet of a call, an image', () => {
    assert.equal(widgetText(w('textbox', 'n', { label: 'Name', caption: '  ' })), 'Name', 'a blank caption does not count');
    assert.equal(widgetText(w('snippetcall', 's', { snippet: 'Sales.Card' })), 'Sales.Card');
    assert.equal(widgetText(w('dynamicimage', 'i', { imageUrl: '{1}', imageUrlParams: '({1} = $currentObject/Path)' })), '{Path}');
    assert.equal(widgetText(w('container', 'c', {})), undefined);
    assert.equal(propertyValue(w('x', 'x', { DesktopWidth: '6' }), 'desktopwidth'), '6', 'names in any case');
  });

  const bindings: [string, Record<string, string>, string | undefined][] = [
    ['an attribute without its variable', { attribute: '$currentObject/Name' }, 'Name'],
    ['an association path', { association: 'Sales.Order_Customer/Customers.Customer' }, 'Sales.Order_Customer/Customers.Customer'],
    ['a database source without where and sort', { dataSource: "database from Sales.Order where [Status != 'Cancelled'] sort by OrderDate desc" }, 'Sales.Order'],
    ['a database source with only a sort', { dataSource: 'database from Administration.Account sort by Name' }, 'Administration.Account'],
    ['an action without its arguments', { onClick: 'Call microflow Sales.ACT_Save with (Order = $Order)' }, 'Call microflow Sales.ACT_Save'],
    ['a menu', { menu: 'Project navigation' }, 'Project navigation'],
    ['the attribute wins over the action', { onClick: 'Save changes', attribute: 'Name' }, 'Name'],
    ['nothing to bind', {}, undefined],
  ];
  for (const [name, properties, expected] of bindings) test(`the binding: ${name}`, () => assert.equal(widgetBinding(w('x', 'x', properties)), expected));

  test('visibility: absent or true is no tag, false is hidden, anything else conditional', () => {
    assert.equal(visibility(w('x', 'x', {})), undefined);
    assert.equal(visibility(w('x', 'x', { visible: 'true' })), undefined);
    assert.deepEqual(visibility(w('x', 'x', { visible: 'false' })), { tag: 'hidden', title: 'Visible: false' });
    assert.deepEqual(visibility(w('x', 'x', { visible: "$currentObject/Status = 'Draft'" })), { tag: 'conditional', title: "Visible: $currentObject/Status = 'Draft'" });
  });

  test('types: known ones by the table, others named after their widget id', () => {
    assert.deepEqual([widgetLabel(w('legacydatagrid', 'g')), widgetCategory(w('legacydatagrid', 'g'))], ['Data grid', 'data']);
    assert.deepEqual([widgetLabel(w('snippetcall', 's')), widgetCategory(w('snippetcall', 's'))], ['Snippet', 'snippet']);
    const pluggable = { ...w('pluggablewidget', 'p'), widgetId: 'com.acme.widgets.stockchart.stockChart' };
    assert.deepEqual([widgetLabel(pluggable), widgetCategory(pluggable)], ['StockChart', 'other']);
    assert.equal(widgetLabel(w('somethingnew', 'n')), 'Somethingnew');
  });
});
