import { strict as assert } from 'node:assert';
import { test } from 'node:test';
import { fitText, measureText } from '../../src/views/shared/textMeasure';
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
