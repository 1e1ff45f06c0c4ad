import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { backTooltip, NavigationHistory } from '../../src/views/shared/history';

type Doc = string;
interface Kept {
  selection: string;
}

const history = () => new NavigationHistory<Doc, Kept>((a, b) => a.toLowerCase() === b.toLowerCase());

describe('navigation history', () => {
  test('a step forward remembers the shown document; back returns to it with its state', () => {
    const h = history();
    h.forward('Sales.A', 'Sales.B', () => ({ selection: 'step 3' }));
    assert.equal(h.arrive('Sales.A', 'Sales.B').kind, 'fresh');
    assert.equal(h.size, 1);
    assert.equal(h.back()?.document, 'Sales.A');
    assert.equal(h.size, 0);
    assert.deepEqual(h.arrive('Sales.B', 'Sales.A'), { kind: 'return', state: { selection: 'step 3' } });
    // The pending return is used once.
    assert.equal(h.arrive('Sales.A', 'Sales.C').kind, 'fresh');
  });

  test('opening the document already shown, or with nothing shown, pushes nothing', () => {
    const h = history();
    h.forward(undefined, 'Sales.A', () => ({ selection: '' }));
    h.forward('Sales.A', 'sales.a', () => ({ selection: '' }));
    assert.equal(h.size, 0);
    assert.equal(h.back(), undefined);
  });

  test('a refresh keeps selection and position, even with a return pending', () => {
    const h = history();
    assert.equal(h.arrive('Sales.A', 'Sales.A').kind, 'refresh');
    h.forward('Sales.A', 'Sales.B', () => ({ selection: 'x' }));
    h.arrive('Sales.A', 'Sales.B');
    h.back();
    assert.equal(h.arrive('Sales.B', 'Sales.B').kind, 'refresh');
    assert.equal(h.size, 0);
  });

  test('back after the host failed to open the previous document leaves the history unchanged', () => {
    const h = history();
    h.forward('Sales.A', 'Sales.B', () => ({ selection: 'a' }));
    h.arrive('Sales.A', 'Sales.B');
    h.forward('Sales.B', 'Sales.C', () => ({ selection: 'b' }));
    h.arrive('Sales.B', 'Sales.C');
    h.back();
    h.fail('Sales.C');
    assert.equal(h.size, 2);
    assert.equal(h.last?.document, 'Sales.B');
    assert.deepEqual(h.last?.state, { selection: 'b' });
    // And the next back still works as before.
    assert.equal(h.back()?.document, 'Sales.B');
  });

  test('a failed step forward removes the entry it pushed', () => {
    const h = history();
    h.forward('Sales.A', 'Sales.B', () => ({ selection: 'a' }));
    h.arrive('Sales.A', 'Sales.B');
    h.forward('Sales.B', 'Sales.Gone', () => ({ selection: 'b' }));
    h.fail('Sales.B');
    assert.equal(h.size, 1);
    assert.equal(h.last?.document, 'Sales.A');
    // A failed refresh of B touches nothing.
    h.fail('Sales.B');
    assert.equal(h.size, 1);
  });

  test('a second back before the first answer keeps the first pending return', () => {
    const h = history();
    h.forward('Sales.A', 'Sales.B', () => ({ selection: 'a' }));
    h.arrive('Sales.A', 'Sales.B');
    h.back();
    assert.equal(h.back(), undefined);
    assert.equal(h.arrive('Sales.B', 'Sales.A').kind, 'return');
  });
});

test("the back button's tooltip names the document without its module", () => {
  assert.equal(backTooltip('Sales.ACT_Order_Save'), 'Back to ACT_Order_Save (Alt+Left)');
  assert.equal(backTooltip('Sales.Sub.Name'), 'Back to Sub.Name (Alt+Left)');
  assert.equal(backTooltip('Loose'), 'Back to Loose (Alt+Left)');
});
