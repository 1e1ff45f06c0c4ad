import { strict as assert } from 'node:assert';
import { beforeEach, describe, test } from 'node:test';
import type { EditorArea, EditorTab } from '../../src/workbench/browser/editors';
import { installWorkbench, press, texts, type TestPage } from '../dom';

let page: TestPage;
let area: EditorArea;
let changes: Array<string | undefined>;
let closed: string[];

function open(...titles: string[]): EditorTab[] {
  return titles.map((title) => area.openEditor(title, 'preview', () => closed.push(title)));
}
const activeTitle = () => area.activeEditor?.title;
const strip = () => texts(page.document.querySelectorAll('#tabs .tab-label'));

beforeEach(() => {
  const workbench = installWorkbench();
  page = workbench;
  area = workbench.parts.editors;
  changes = [];
  closed = [];
  area.onDidChangeActiveEditor((editor) => changes.push(editor?.title));
});

describe('opening and revealing', () => {
  test('a new editor goes to the end of the strip and becomes the only shown pane', () => {
    const [a, b] = open('A', 'B');
    assert.deepEqual(strip(), ['A', 'B']);
    assert.equal(activeTitle(), 'B');
    assert.deepEqual(changes, ['A', 'B']);
    // A background pane keeps its place and size, invisible and inert (out of focus and the accessibility tree).
    assert.deepEqual([a.shown, a.pane.classList.contains('inactive'), a.pane.hasAttribute('inert'), a.pane.hidden], [false, true, true, false]);
    assert.deepEqual([b.shown, b.pane.classList.contains('inactive'), b.pane.hasAttribute('inert')], [true, false, false]);
    assert.equal(b.tab.classList.contains('active'), true);
    assert.equal(a.tab.getAttribute('aria-selected'), 'false');
    assert.equal(b.tab.getAttribute('aria-selected'), 'true');
    assert.equal(page.document.getElementById('watermark')!.hidden, true);
    assert.equal(page.document.getElementById('tabs')!.hidden, false);

    b.reveal();
    assert.deepEqual(changes, ['A', 'B'], 'revealing the active editor tells nobody');
  });

  test('a left press reveals, a middle press closes with its default prevented', () => {
    const [a, b] = open('A', 'B');
    press(a.tab, 'mousedown', { button: 0 });
    assert.equal(activeTitle(), 'A');
    const middle = press(b.tab, 'mousedown', { button: 1 });
    assert.equal(middle.defaultPrevented, true);
    assert.deepEqual(strip(), ['A']);
    assert.deepEqual(closed, ['B']);
  });

  test('the close action of an inactive tab closes it without revealing it first', () => {
    const [a] = open('A', 'B');
    const close = a.tab.querySelector<HTMLElement>('.tab-close')!;
    assert.equal(close.title, 'Close (Ctrl+W)');
    press(close, 'mousedown', { button: 0 });
    close.click();
    assert.deepEqual(strip(), ['B']);
    assert.deepEqual(changes, ['A', 'B']);
  });

  test('open once reveals the editor of the key and forgets the key on close', () => {
    let fills = 0;
    const fill = (pane: HTMLElement) => {
      fills += 1;
      pane.append('content');
    };
    const first = area.openOnce('settings', 'Settings', 'settings-gear', fill);
    open('Other');
    const again = area.openOnce('settings', 'Settings', 'settings-gear', fill);
    assert.equal(again, first);
    assert.equal(activeTitle(), 'Settings');
    assert.equal(fills, 1);
    first.close();
    area.openOnce('settings', 'Settings', 'settings-gear', fill);
    assert.equal(fills, 2);
  });

  test('the tooltip is the first title unless set; a new title changes only the label', () => {
    const [a, b] = open('First', 'B');
    a.title = 'Second';
    assert.equal(a.title, 'Second');
    assert.equal(a.tab.title, 'First');
    b.tooltip = 'Own tip';
    b.title = 'B2';
    assert.equal(b.tab.title, 'Own tip');
  });
});

describe('closing and who becomes active', () => {
  test('closing the active editor in the middle reveals its right-hand neighbour', () => {
    const [, b] = open('A', 'B', 'C');
    b.reveal();
    changes.length = 0;
    b.close();
    assert.equal(activeTitle(), 'C');
    assert.deepEqual(changes, ['C']);
    assert.deepEqual(closed, ['B']);
  });

  test('closing the active rightmost editor reveals the new rightmost', () => {
    const [, , c] = open('A', 'B', 'C');
    c.close();
    assert.equal(activeTitle(), 'B');
  });

  test('closing an inactive editor changes nothing else and tells no listener', () => {
    const [a] = open('A', 'B');
    changes.length = 0;
    a.close();
    a.close();
    assert.equal(activeTitle(), 'B');
    assert.deepEqual(changes, []);
    assert.deepEqual(closed, ['A'], 'the on-close function runs once');
  });

  test('closing the last editor shows the watermark, hides the empty strip and reports none', () => {
    const [a] = open('A');
    changes.length = 0;
    let activeAtClose: unknown = 'unset';
    area.onDidChangeActiveEditor(() => {});
    const editor = area.openEditor('Z', 'preview', () => (activeAtClose = area.activeEditor));
    editor.close();
    a.close();
    assert.equal(activeAtClose, a, 'the on-close function runs after the neighbour is revealed');
    assert.equal(area.activeEditor, undefined);
    assert.deepEqual(changes, ['Z', 'A', undefined]);
    assert.equal(page.document.getElementById('watermark')!.hidden, false);
    assert.equal(page.document.getElementById('tabs')!.hidden, true);
    assert.equal(page.document.querySelectorAll('.editor-pane').length, 0);
  });

  test('Close Others on an inactive tab closes the active one too, leaving that tab active', () => {
    const [, b] = open('A', 'B', 'C');
    press(b.tab, 'contextmenu', { clientX: 10, clientY: 10 });
    const entries = [...page.document.querySelectorAll<HTMLElement>('.context-menu .menu-item')];
    assert.deepEqual(texts(entries.map((entry) => entry.querySelector('.label')!)), ['Close', 'Close Others', 'Close All']);
    assert.equal(entries[0].querySelector('.keys')!.textContent, 'Ctrl+W');
    entries[1].click();
    assert.deepEqual(strip(), ['B']);
    assert.equal(activeTitle(), 'B');
    assert.deepEqual(closed, ['A', 'C']);
    assert.equal(page.document.querySelector('.context-menu'), null);
  });

  test('Close All closes every editor in tab order', () => {
    const [a] = open('A', 'B', 'C');
    press(a.tab, 'contextmenu');
    page.document.querySelectorAll<HTMLElement>('.context-menu .menu-item')[2].click();
    assert.deepEqual(closed, ['A', 'B', 'C']);
    assert.equal(area.editors.length, 0);
  });

  test('a failing listener does not stop the others', () => {
    const seen: string[] = [];
    area.onDidChangeActiveEditor(() => {
      throw new Error('listener failed');
    });
    area.onDidChangeActiveEditor((editor) => seen.push(editor!.title));
    const original = console.error;
    console.error = () => {};
    try {
      open('A');
    } finally {
      console.error = original;
    }
    assert.deepEqual(seen, ['A']);
  });
});

describe('next and previous', () => {
  test('wrap around at both ends; nothing happens without editors', () => {
    area.nextEditor();
    area.previousEditor();
    assert.equal(area.activeEditor, undefined);
    open('A', 'B', 'C');
    area.nextEditor();
    assert.equal(activeTitle(), 'A');
    area.previousEditor();
    assert.equal(activeTitle(), 'C');
    area.previousEditor();
    assert.equal(activeTitle(), 'B');
  });
});
