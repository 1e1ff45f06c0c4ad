import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { centerPlacement, fitPlacement, markerSize } from '../../src/views/shared/zoomMath';

const close = (actual: { x: number; y: number; k: number } | undefined, expected: { x: number; y: number; k: number }) => {
  assert.ok(actual, 'a placement');
  for (const key of ['x', 'y', 'k'] as const) assert.ok(Math.abs(actual[key] - expected[key]) < 1e-9, `${key}: ${actual[key]} ≠ ${expected[key]}`);
};

describe('fit', () => {
  test('centres the widened bounding box in the free area below the toolbar', () => {
    // Boxes span 0..1140 × 0..540; widened by 30: -30..1170 × -30..570 (1200 × 600, centre 570, 270).
    const boxes = [
      { x: 0, y: 0, width: 100, height: 40 },
      { x: 1000, y: 500, width: 140, height: 40 },
    ];
    // Free area 1000 × 446 (46 of 492 kept for the toolbar): the height decides.
    const k = 446 / 600;
    close(fitPlacement({ width: 1000, height: 492 }, boxes), { x: 500 - k * 570, y: 46 + 223 - k * 270, k });
    // With 200 kept free for a legend, the width decides and the centre moves right.
    const kLeft = 800 / 1200;
    close(fitPlacement({ width: 1000, height: 492 }, boxes, { left: 200 }), { x: 200 + 400 - kLeft * 570, y: 269 - kLeft * 270, k: kLeft });
  });

  test('never magnifies beyond 1.25', () => {
    close(fitPlacement({ width: 2000, height: 2000 }, [{ x: 10, y: 10, width: 40, height: 20 }], { top: 0 }), {
      x: 1000 - 1.25 * 30,
      y: 1000 - 1.25 * 20,
      k: 1.25,
    });
  });

  test('below the minimum scale shows the left end at that scale, level with the first box', () => {
    const boxes = [
      { x: 100, y: 50, width: 100, height: 60 },
      { x: 9000, y: 0, width: 100, height: 400 },
    ];
    // Width 9130 needs k ≈ 0.11 for 1000 pixels: less than 0.8.
    close(fitPlacement({ width: 1000, height: 600 }, boxes, { top: 40, minScale: 0.8 }), { x: -0.8 * 70, y: 40 + 280 - 0.8 * 80, k: 0.8 });
  });

  test('does nothing without boxes or without a free area', () => {
    const box = [{ x: 0, y: 0, width: 10, height: 10 }];
    assert.equal(fitPlacement({ width: 800, height: 600 }, []), undefined);
    // A hidden tab measures 0 × 0: no NaN and no negative scale, just no placement.
    assert.equal(fitPlacement({ width: 0, height: 0 }, box), undefined);
    assert.equal(fitPlacement({ width: 800, height: 40 }, box), undefined, 'the toolbar margin takes it all');
    assert.equal(fitPlacement({ width: 100, height: 600 }, box, { left: 100 }), undefined);
  });

  test('keeps the scale inside the zoom extent for a huge drawing', () => {
    const placement = fitPlacement({ width: 500, height: 500 }, [{ x: 0, y: 0, width: 100_000, height: 10 }], { top: 0 });
    assert.equal(placement?.k, 0.03);
    assert.equal(placement?.x, 250 - 0.03 * 50_000);
  });
});

test('center puts the box centre in the middle of the view at the scale', () => {
  close(centerPlacement({ width: 800, height: 600 }, { x: 100, y: 200, width: 50, height: 20 }), { x: 400 - 125, y: 300 - 210, k: 1 });
  close(centerPlacement({ width: 800, height: 600 }, { x: 100, y: 200, width: 50, height: 20 }, 2), { x: 400 - 250, y: 300 - 420, k: 2 });
});

test('line ends keep their size when zoomed in and shrink when zoomed out', () => {
  assert.equal(markerSize(13, 4), 13 / 4);
  assert.equal(markerSize(13, 1), 13);
  assert.equal(markerSize(10, 0.03), 10);
});
