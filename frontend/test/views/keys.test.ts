import { strict as assert } from 'node:assert';
import { test } from 'node:test';
import { listenViewKeys } from '../../src/views/shared/keys';
import { key } from '../dom';
import { installView } from './viewPage';

function view(escapeClearsSearchAnywhere = false) {
  const page = installView('<input id="search" type="search"><input id="other"><input id="box" type="checkbox"><main id="main" tabindex="0"></main>');
  const search = page.document.getElementById('search') as HTMLInputElement;
  const done: string[] = [];
  search.addEventListener('input', () => done.push(`search "${search.value}"`));
  const stop = listenViewKeys({
    search,
    beforeSearch: () => done.push('show tree'),
    escapeClearsSearchAnywhere,
    escape: () => done.push('clear selection'),
    back: () => done.push('back'),
    letters: { L: () => done.push('layout') },
  });
  const element = (id: string) => page.document.getElementById(id)!;
  return { page, search, done, element, stop };
}

test('Ctrl+F and Cmd+F select the search text; a press the workbench handled is left alone', () => {
  const { page, search, done, element } = view();
  search.value = 'order';
  assert.equal(key(element('main'), 'f', { ctrlKey: true }).defaultPrevented, true);
  assert.equal(page.document.activeElement, search);
  assert.deepEqual([search.selectionStart, search.selectionEnd], [0, 5]);
  key(element('main'), 'F', { metaKey: true });
  const handled = new KeyboardEvent('keydown', { key: 'f', ctrlKey: true, bubbles: true, cancelable: true });
  handled.preventDefault();
  element('main').dispatchEvent(handled);
  assert.deepEqual(done, ['show tree', 'show tree']);
});

test('Escape clears the search while it has the focus and text, else the selection', () => {
  const { search, done, element } = view();
  search.value = 'order';
  key(element('main'), 'Escape');
  search.focus();
  key(search, 'Escape');
  key(search, 'Escape');
  assert.deepEqual(done, ['clear selection', 'search ""', 'clear selection']);
});

test('the domain model clears its search with Escape wherever the focus is', () => {
  const { search, done, element } = view(true);
  search.value = 'order';
  key(element('main'), 'Escape');
  assert.deepEqual(done, ['search ""']);
});

test('Alt+Left goes back; single letters work outside text fields and without modifiers', () => {
  const { done, element, stop } = view();
  key(element('other'), 'ArrowLeft', { altKey: true });
  key(element('main'), 'l');
  key(element('box'), 'L');
  key(element('other'), 'l');
  key(element('search'), 'l');
  key(element('main'), 'l', { ctrlKey: true });
  key(element('main'), 'L', { shiftKey: true });
  key(element('main'), 'x');
  assert.deepEqual(done, ['back', 'layout', 'layout']);
  stop();
  key(element('main'), 'l');
  assert.equal(done.length, 3);
});
