import { strict as assert } from 'node:assert';
import { test } from 'node:test';
import { fitText, fittingLength, measureText, widthUpTo } from '../../src/views/shared/textMeasure';
import { installView } from './viewPage';

test("text is measured on one canvas in the body's font at 12px, 600 when bold", () => {
  const page = installView('');
  page.document.body.style.fontFamily = 'Ubuntu, sans-serif';
  const fonts: string[] = [];
  let canvases = 0;
  const context = {
    font: '',
    measureText(text: string) {
      fonts.push(this.font);
      return { width: text.length * (this.font.startsWith('600') ? 8 : 7) };
    },
  };
  page.window.HTMLCanvasElement.prototype.getContext = (() => {
    canvases++;
    return context;
  }) as never;
  assert.deepEqual([measureText('Order'), measureText('Order', true), measureText('Customer')], [35, 40, 56]);
  assert.deepEqual(fonts, ['12px Ubuntu, sans-serif', '600 12px Ubuntu, sans-serif', '12px Ubuntu, sans-serif']);
  assert.equal(canvases, 1);
});

test('a text too wide for its place is cut with an ellipsis, never inside a character', () => {
  installView('');
  const long = `${'Order line '.repeat(1000)}end`;
  const cut = fitText(long, 120);
  assert.ok(cut.endsWith('…') && long.startsWith(cut.slice(0, -1)), cut);
  assert.ok(measureText(cut) <= 120 && measureText(`${long.slice(0, cut.length)}…`) > 120 - measureText('O'), cut);
  assert.equal(fitText('Order', 120), 'Order');
  // A character outside the basic plane is two code units; a cut keeps it whole or leaves it out.
  assert.ok(!/[\uD800-\uDBFF]…$/.test(fitText('😀'.repeat(50), 60)));
});

test('a text far wider than its place is measured no further than the place needs', () => {
  const measured: number[] = [];
  const measure = (text: string) => (measured.push(text.length), text.length * 7);
  const long = 'x'.repeat(100000);
  // The text, the most it may take, the width found, and the longest part of it measured.
  for (const [text, max, width, longest] of [
    [long, 480, 1792, 256],
    ['x'.repeat(60), 480, 420, 60],
    ['x'.repeat(300), 4800, 2100, 300],
  ] as const) {
    measured.length = 0;
    assert.equal(widthUpTo(text, max, measure), width, `${text.length} in ${max}`);
    assert.equal(Math.max(...measured), longest, `${text.length} in ${max}: measured ${measured}`);
  }
  // How many characters fit, from where: found the same way.
  const characters = Array.from(long);
  for (const [max, start, count] of [
    [480, 0, 68],
    [480, 99990, 10],
    [7 * 300, 5, 300],
    [3, 0, 0],
  ] as const) {
    measured.length = 0;
    assert.equal(fittingLength(characters, (text) => measure(text) <= max, start), count, `${max} from ${start}`);
    assert.ok(Math.max(...measured) <= Math.max(256, 4 * count), `${max} from ${start}: measured ${Math.max(...measured)}`);
  }
  installView('');
  const cut = fitText(long, 480);
  assert.ok(cut.endsWith('…') && cut.length < 100, cut);
});
