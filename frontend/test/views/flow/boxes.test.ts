import { strict as assert } from 'node:assert';
import { test } from 'node:test';
import { autoBox } from '../../../src/views/flow/autoBoxes';
import { buildGraph } from '../../../src/views/flow/graph';
import { bodyPath } from '../../../src/views/flow/shapes';
import { flowOf, mono, step } from './fixtures';

const node = (extra: Record<string, unknown>, mode: 'logic' | 'details' = 'logic') =>
  buildGraph(flowOf({ steps: [step('s', extra)] }), mode).nodes[0];

test('Auto box sizes: the widest of title, caption and values, with room for icon, open button and hexagon points', () => {
  // "Commit" bold: 42; its caption "Commit object(s)" 96 at 10/12 = 80; icon 21.
  const commit = autoBox(node({ summary: 'Commit', activity: 'commit' }), false, mono);
  assert.deepEqual([commit.width, commit.height], [Math.ceil(80 + 20 + 21), 20 + 16 + 7]);
  assert.equal(commit.content.titleY, 20);

  // A decision without rows: 32 for its points and 21 for its icon; no caption.
  const decision = autoBox(node({ kind: 'decision', summary: 'Is it ok?' }), false, mono);
  assert.deepEqual([decision.width, decision.height], [9 * 7 + 20 + 32 + 21, 7 + 16 + 7]);
  assert.deepEqual(decision.content.icon, { x: 26, y: 15 - 8 });

  // A call: 20 more for the open button; the title is centred between the icon and the button.
  const call = autoBox(node({ summary: 'Calculate the total', activity: 'call-microflow', calls: 'Sales.Sub' }), false, mono);
  assert.equal(call.width, Math.ceil(19 * 7 + 20 + 20 + 21));
  assert.equal(call.content.titleX, (call.width + 21 - 20) / 2);

  // A short merge in Details is a 16-unit dot; a tiny box is at least 56 wide.
  assert.deepEqual([autoBox(node({ kind: 'merge' }, 'details'), false, mono).width, autoBox(node({ kind: 'end', summary: '' }), false, mono).width], [16, 56]);
});

test('rows: names cut to 130, values from the widest name + 12, four lines of 240 at most', () => {
  const box = autoBox(
    node({ summary: 'Change', values: [{ name: 'Object', value: '$Order' }, { name: 'A very long member name that goes on', value: 'x '.repeat(200) }] }, 'details'),
    false,
    mono,
  );
  const [first, second] = box.content.rows;
  // The long name is cut at a word to "A very long member…", 19 characters.
  assert.equal(box.content.valueX, 10 + 19 * 6 + 12);
  assert.ok(second.name.endsWith('…'));
  assert.equal(second.lines.length, 4);
  assert.equal(first.y, box.content.titleHeight + 7);
  assert.equal(second.y, first.y + 16);
  assert.equal(box.height, second.y + 4 * 16 + 7);
  assert.equal(box.content.centred, false);
});

test('shapes: hexagon decisions, diamonds in Studio Pro, pills for events, 4-unit corners for the rest', () => {
  const shape = (kind: string, studio: boolean, rows: unknown[] = []) => bodyPath({ kind, width: 100, height: 40, rows } as never, studio);
  assert.equal(shape('decision', false), 'M16,0H84L100,20L84,40H16L0,20Z');
  assert.equal(shape('decision', true), 'M50,0L100,20L50,40L0,20Z');
  assert.equal(shape('merge', true), 'M50,0L100,20L50,40L0,20Z');
  assert.match(shape('start', false), /^M15,0H85A15,15 /);
  assert.match(shape('decision', false, [{}]), /^M4,0H96A4,4 /);
});
