import { strict as assert } from 'node:assert';
import { afterEach, beforeEach, describe, test } from 'node:test';
import { ContextMenu } from '../../src/workbench/browser/contextMenu';
import { installDom, key, press, texts, type TestPage } from '../dom';

let page: TestPage;
let ran: string[];

const entry = (label: string, keys?: string) => ({ label, keys, run: () => ran.push(label) });
const menu = () => page.document.querySelector<HTMLElement>('.context-menu');
const nextTurn = () => new Promise((resolve) => setTimeout(resolve, 0));

function sizeMenus(width: number, height: number): void {
  page.window.HTMLElement.prototype.getBoundingClientRect = function (this: HTMLElement) {
    const box = this.classList.contains('context-menu') ? { width, height } : { width: 0, height: 0 };
    return { ...box, x: 0, y: 0, top: 0, left: 0, right: box.width, bottom: box.height, toJSON() {} } as DOMRect;
  };
}

beforeEach(() => {
  page = installDom();
  ran = [];
  page.window.innerWidth = 800;
  page.window.innerHeight = 600;
  sizeMenus(200, 100);
});
afterEach(() => ContextMenu.hide());

describe('ContextMenu', () => {
  test('groups are separated, empty groups left out, entries carry label and keys', () => {
    ContextMenu.show(10, 20, [[entry('One', 'Ctrl+1'), entry('Two')], [], [entry('Three')]]);
    const element = menu()!;
    assert.equal(element.getAttribute('role'), 'menu');
    assert.deepEqual(
      [...element.children].map((child) => child.className),
      ['menu-item', 'menu-item', 'separator', 'menu-item'],
    );
    assert.deepEqual(texts(element.querySelectorAll('.label')), ['One', 'Two', 'Three']);
    assert.deepEqual(texts(element.querySelectorAll('.keys')), ['Ctrl+1', '', '']);
    assert.equal(page.document.activeElement, element);
  });

  test('no group left: nothing is shown', () => {
    ContextMenu.show(0, 0, [[], []]);
    assert.equal(menu(), null);
  });

  const placements: Array<[string, number, number, number, number, string, string]> = [
    ['where asked', 10, 20, 200, 100, '10px', '20px'],
    ['moved in from the right and bottom edges', 790, 590, 200, 100, '596px', '496px'],
    ['larger than the window: top-left corner', 300, 300, 900, 700, '0px', '0px'],
  ];
  for (const [name, x, y, width, height, left, top] of placements) {
    test(`placement ${name}`, () => {
      sizeMenus(width, height);
      ContextMenu.show(x, y, [[entry('One')]]);
      assert.equal(menu()!.style.left, left);
      assert.equal(menu()!.style.top, top);
    });
  }

  test('a click closes the menu, then runs the entry', () => {
    ContextMenu.show(0, 0, [[entry('One')]]);
    let openWhileRunning: unknown;
    ran = new Proxy(ran, {
      get(target, property, receiver) {
        if (property === 'push') openWhileRunning = menu();
        return Reflect.get(target, property, receiver);
      },
    });
    menu()!.querySelector<HTMLElement>('.menu-item')!.click();
    assert.deepEqual([...ran], ['One']);
    assert.equal(openWhileRunning, null);
  });

  test('keys: arrows wrap, Enter clicks the focused entry, Escape closes, defaults prevented', () => {
    ContextMenu.show(0, 0, [[entry('One'), entry('Two')], [entry('Three')]]);
    const element = menu()!;
    const focusedLabel = () => page.document.activeElement?.querySelector('.label')?.textContent;
    key(element, 'ArrowUp');
    assert.equal(focusedLabel(), 'Three', 'ArrowUp with nothing focused takes the last');
    key(element, 'ArrowDown');
    assert.equal(focusedLabel(), 'One', 'from the last to the first');
    key(element, 'ArrowUp');
    assert.equal(focusedLabel(), 'Three');
    key(element, 'ArrowUp');
    assert.equal(focusedLabel(), 'Two');
    assert.equal(key(element, 'x').defaultPrevented, true);
    key(element, 'Enter');
    assert.deepEqual(ran, ['Two']);
    assert.equal(menu(), null);

    ContextMenu.show(0, 0, [[entry('One')]]);
    key(menu()!, 'ArrowDown');
    assert.equal(focusedLabel(), 'One', 'ArrowDown with nothing focused takes the first');
    key(menu()!, 'Escape');
    assert.equal(menu(), null);
  });

  test('an outside press closes it only from the next turn on; a press inside does not', async () => {
    ContextMenu.show(0, 0, [[entry('One')]]);
    press(page.document.body, 'pointerdown');
    assert.ok(menu(), 'the press that opened the menu does not close it');
    await nextTurn();
    press(menu()!.querySelector('.label')!, 'pointerdown');
    assert.ok(menu());
    press(page.document.body, 'pointerdown');
    assert.equal(menu(), null);
  });

  test('the window losing the focus closes it; a new menu replaces the open one', async () => {
    ContextMenu.show(0, 0, [[entry('One')]]);
    ContextMenu.show(0, 0, [[entry('Two')]]);
    assert.equal(page.document.querySelectorAll('.context-menu').length, 1);
    await nextTurn();
    page.window.dispatchEvent(new page.window.Event('blur'));
    assert.equal(menu(), null);
  });
});
