// Appending rows in slices: the first at once, the rest between tasks, and a newer append
// stopping the one it overtakes.
import { strict as assert } from 'node:assert';
import { test } from 'node:test';
import { SlicedAppender } from '../../src/views/shared/slices';
import { installDom } from '../dom';

test('the first rows at once, the rest in slices; a newer append stops the older one', async () => {
  const page = installDom();
  const rows = new SlicedAppender();
  const old = page.document.createElement('tbody');
  const items = Array.from({ length: 1000 }, (_, i) => i);
  const build = (i: number) => Object.assign(page.document.createElement('tr'), { id: `r${i}` });
  let slices = 0;
  const overtaken = rows.append(old, items, build, { first: 100, slice: 400, afterSlice: () => slices++ });
  assert.equal(old.children.length, 100);
  const fresh = page.document.createElement('tbody');
  const done = rows.append(fresh, items.slice(0, 50), build);
  assert.equal(await overtaken, false);
  assert.equal(old.children.length, 100, 'no row of the older drawing after the newer one began');
  assert.equal(await done, true);
  assert.equal(fresh.children.length, 50);

  const whole = page.document.createElement('tbody');
  assert.equal(await rows.append(whole, items, build, { first: 100, slice: 400, afterSlice: () => slices++ }), true);
  assert.deepEqual([whole.children.length, whole.lastElementChild?.id], [1000, 'r999']);
  assert.equal(slices, 1 + 4, 'the first slice of the overtaken append, then 100 + 400 + 400 + 100');
});
