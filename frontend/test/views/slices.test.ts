import { strict as assert } from 'node:assert';
import { test } from 'node:test';
import { appendInSlices } from '../../src/views/shared/slices';
import { installView } from './viewPage';

function items(page: ReturnType<typeof installView>, count: number): HTMLElement[] {
  return Array.from({ length: count }, (_, i) => {
    const item = page.document.createElement('i');
    item.textContent = String(i);
    return item;
  });
}

test('nodes put in over several frames keep their order, and a run overtaken stops between slices', async () => {
  const page = installView('<div id="parent"><b>kept</b></div>');
  const parent = page.document.getElementById('parent')!;
  const nodes = items(page, 60);
  const frames: number[] = [];
  const counting = () => {
    frames.push(parent.childElementCount);
    return true;
  };
  assert.equal(await appendInSlices(parent, nodes, 4, counting), true);
  assert.deepEqual([...parent.children].map((node) => node.textContent), ['kept', ...nodes.map((node) => node.textContent)]);
  assert.ok(frames.length > 1, 'more than one slice');
  assert.equal(frames[0], 5, 'the first slice holds `first` nodes');

  const later = items(page, 60);
  parent.replaceChildren();
  let current = true;
  const overtaken = appendInSlices(parent, later, 4, () => current);
  current = false;
  assert.equal(await overtaken, false);
  assert.deepEqual([...parent.children], later.slice(0, 4), 'only the slice before the newer run');
});
