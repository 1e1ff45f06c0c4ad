import { strict as assert } from 'node:assert';
import { beforeEach, describe, test } from 'node:test';
import { VirtualList } from '../../src/workbench/browser/virtualList';
import { installDom } from '../dom';

// jsdom has no layout: the list is told its viewport, and a scroll is a scrollTop and its event.
const ROW = 22;
let container: HTMLElement;
let list: VirtualList;
let renders: number;

function make(count: number, viewportHeight = 10 * ROW, overscan = 0): void {
  container = document.createElement('div');
  document.body.append(container);
  renders = 0;
  list = new VirtualList(container, {
    spacerClass: 'rows',
    createRow: () => document.createElement('div'),
    render: (row, index) => {
      renders += 1;
      row.textContent = `row ${index}`;
    },
    rowHeight: ROW,
    viewportHeight,
    overscan,
  });
  list.setCount(count);
}

const drawn = () => [...container.querySelectorAll('.rows > div')].map((row) => row.textContent);
const spacer = () => container.querySelector<HTMLElement>('.rows');
function scroll(top: number): void {
  container.scrollTop = top;
  container.dispatchEvent(new Event('scroll'));
}

beforeEach(() => {
  installDom();
});

describe('VirtualList', () => {
  test('only the rows in view are in the DOM, in order, inside a spacer of the full height', () => {
    make(10000, 10 * ROW, 2);
    assert.equal(spacer()!.style.height, `${10000 * ROW}px`);
    assert.deepEqual(drawn(), Array.from({ length: 12 }, (_, i) => `row ${i}`));
    scroll(5000 * ROW + 11);
    assert.deepEqual(drawn(), Array.from({ length: 15 }, (_, i) => `row ${4998 + i}`));
    assert.equal(container.querySelector<HTMLElement>('.rows > div')!.style.top, `${4998 * ROW}px`);
  });

  test('scrolling reuses the elements of rows that left and fills only the rows that came in', () => {
    make(100);
    const before = new Set(container.querySelectorAll('.rows > div'));
    renders = 0;
    scroll(3 * ROW);
    assert.equal(renders, 3);
    assert.deepEqual(drawn(), Array.from({ length: 10 }, (_, i) => `row ${3 + i}`));
    assert.ok([...container.querySelectorAll('.rows > div')].every((row) => before.has(row)), 'no new element');
    scroll(0);
    assert.deepEqual(drawn()[0], 'row 0');
    assert.equal(list.indexOf(container.querySelector('.rows > div')!), 0);
  });

  test('reveal scrolls the least needed, from either edge', () => {
    make(100);
    list.reveal(5);
    assert.equal(container.scrollTop, 0, 'already in view');
    list.reveal(10);
    assert.equal(container.scrollTop, ROW);
    list.reveal(99);
    assert.equal(container.scrollTop, 90 * ROW);
    assert.equal(drawn().at(-1), 'row 99');
    list.reveal(50);
    assert.equal(container.scrollTop, 50 * ROW);
    assert.equal(drawn()[0], 'row 50');
  });

  test('fewer rows keep the scroll within them; none leave the list empty', () => {
    make(100);
    list.reveal(99);
    list.setCount(15);
    assert.equal(container.scrollTop, 5 * ROW);
    assert.deepEqual(drawn(), Array.from({ length: 10 }, (_, i) => `row ${5 + i}`));
    list.setCount(3);
    assert.equal(container.scrollTop, 0);
    assert.equal(list.visibleHeight, 3 * ROW);
    assert.equal(list.pageSize, 3);
    list.setCount(0);
    assert.equal(container.childElementCount, 0);
  });

  test('a taller viewport draws the rows that now fit', () => {
    make(100);
    list.layout(20 * ROW);
    assert.equal(drawn().length, 20);
  });
});
