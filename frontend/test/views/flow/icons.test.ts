import { strict as assert } from 'node:assert';
import { test } from 'node:test';
import { allIconKeys } from '../../../src/views/flow/activities';
import { ICON_ART, VARIANT_COLOURS } from '../../../src/views/flow/iconArt';
import { IconSymbols } from '../../../src/views/flow/icons';
import { installView } from '../viewPage';

test('every activity and event has its own 16 × 16 drawing, in a light and a dark variant', () => {
  const keys = allIconKeys();
  assert.equal(keys.length, 64);
  assert.deepEqual(keys.filter((key) => !ICON_ART[key]), []);
  for (const key of keys) {
    for (const [, , d] of ICON_ART[key]) {
      const numbers = (d.match(/-?\d*\.?\d+/g) ?? []).map(Number);
      assert.ok(numbers.every((n) => n >= -16 && n <= 16), `${key}: ${d}`);
    }
  }
  const page = installView('<svg id="diagram"><defs></defs></svg>');
  const symbols = new IconSymbols(page.document.querySelector('defs') as SVGDefsElement);
  const uses = symbols.uses('MfEntitiesCommit', 10, 7);
  assert.deepEqual(uses.map((use) => [use.getAttribute('class'), use.getAttribute('href')]), [
    ['icon light', '#flow-icon-MfEntitiesCommit-light'],
    ['icon dark', '#flow-icon-MfEntitiesCommit-dark'],
  ]);
  const dark = page.document.getElementById('flow-icon-MfEntitiesCommit-dark')!;
  assert.ok([...dark.querySelectorAll('path')].some((path) => path.getAttribute('stroke') === VARIANT_COLOURS.dark.ink));
  // An unknown key draws the fallback; asking twice makes no second symbol.
  symbols.uses('NoSuchIcon', 0, 0);
  symbols.uses('NoSuchIcon', 0, 0);
  assert.equal(page.document.querySelectorAll('#flow-icon-GenericFallback-dark').length, 1);
});
