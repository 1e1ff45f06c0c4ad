import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import { OverlayLayer } from '../../src/views/overlay/overlayLayer';
import { tooltipPlace } from '../../src/views/overlay/tooltip';
import { press, texts } from '../dom';
import { installView } from './viewPage';

const ORDER = { kind: 'entity', name: 'Sales.Order' };
const STEP = { kind: 'step', name: 'Sales.ACT_Save', step: 'A7', hint: 'Commit order' };

const DATA = {
  plans: [{ story: 'SD-12', title: 'Order status', items: [{ text: '', line: 4, refs: [ORDER, STEP] }] }],
  annotations: [
    { target: ORDER, text: 'Check the rounding', tag: 'FIXME' },
    { target: ORDER, text: '<img src=x onerror=alert(1)>' },
  ],
  show: { plans: true, annotations: true },
};

function overlay() {
  const page = installView('<main><svg id="diagram"><g class="box"></g></svg><div id="toolbar"><button id="refresh">Refresh</button></div></main>');
  const posts: unknown[] = [];
  let changes = 0;
  const layer = new OverlayLayer((message) => posts.push(message), () => changes++);
  layer.addToggles(page.document.getElementById('toolbar'));
  return { page, layer, posts, changes: () => changes };
}

describe('the overlay layer', () => {
  test('toggles: hidden until data, shown for lists that have entries, pressed by the show flags; a click asks the host', () => {
    const { page, layer, posts, changes } = overlay();
    const toolbar = page.document.getElementById('toolbar')!;
    assert.deepEqual(texts(toolbar.children), ['Plans', 'Annotations', 'Refresh']);
    assert.equal(layer.plansToggle.hidden && layer.annotationsToggle.hidden, true);
    assert.equal(page.document.body.lastElementChild?.getAttribute('role'), 'tooltip');

    layer.set({ ...DATA, plans: [], show: { plans: true, annotations: false } });
    assert.equal(changes(), 1);
    assert.equal(layer.plansToggle.hidden, true, 'no plans at all: no Plans toggle');
    assert.equal(layer.annotationsToggle.hidden, false);
    assert.equal(layer.annotationsToggle.getAttribute('aria-pressed'), 'false');
    layer.annotationsToggle.click();
    assert.deepEqual(posts, [{ type: 'showOverlays', show: { plans: true, annotations: true } }]);
    assert.equal(layer.annotationsToggle.getAttribute('aria-pressed'), 'false', 'the host answers with new overlays');
  });

  test('diagram badges: annotations right of plans, tooltips, a click opens the plan without reaching the diagram', () => {
    const { page, layer, posts } = overlay();
    layer.set(DATA);
    const box = page.document.querySelector('g.box')!;
    let diagramClicks = 0;
    page.document.getElementById('diagram')!.addEventListener('click', () => diagramClicks++);
    layer.svgBadges(box, layer.on({ kind: 'entity', name: 'sales.ORDER' }), 120, 0);
    const badges = [...box.querySelectorAll('g.overlay-badge')];
    assert.deepEqual(
      badges.map((badge) => [badge.getAttribute('class'), badge.getAttribute('transform'), badge.textContent]),
      [
        ['overlay-badge annotation', 'translate(112,0)', '2'],
        ['overlay-badge plan clickable', 'translate(93,0)', '1'],
      ],
    );

    badges[0].dispatchEvent(new MouseEvent('pointerenter', { clientX: 100, clientY: 50 }));
    const tip = page.document.querySelector<HTMLElement>('.overlay-tip')!;
    assert.equal(tip.hidden, false);
    assert.deepEqual(texts(tip.children), ['FIXME Check the rounding', '<img src=x onerror=alert(1)>']);
    assert.equal(tip.querySelector('img'), null);
    assert.deepEqual([tip.style.left, tip.style.top], ['112px', '64px']);
    badges[0].dispatchEvent(new MouseEvent('pointerleave'));
    assert.equal(tip.hidden, true);

    press(badges[0], 'click');
    press(badges[1], 'click');
    assert.deepEqual(posts, [{ type: 'openPlan', story: 'SD-12' }]);
    assert.equal(diagramClicks, 1, 'only the annotation badge, which opens nothing, lets the click through');

    layer.clear(box);
    assert.equal(box.children.length, 0);
  });

  test('a step note written for another caption: "?" in a moved badge and a warning in tooltip and details', () => {
    const { page, layer } = overlay();
    layer.set(DATA);
    const moved = (note: { ref: { hint?: string } }) => note.ref.hint !== undefined && note.ref.hint !== 'Save order';
    const box = page.document.querySelector('g.box')!;
    layer.svgBadges(box, layer.on(STEP), 0, 0, moved);
    const badge = box.querySelector('g.overlay-badge')!;
    assert.deepEqual([badge.getAttribute('class'), badge.textContent], ['overlay-badge plan moved clickable', '?']);
    badge.dispatchEvent(new MouseEvent('pointerenter', { clientX: 0, clientY: 0 }));
    assert.deepEqual(texts(page.document.querySelector('.overlay-tip')!.children), [
      'Plan SD-12: Order status',
      'Written for “Commit order”; the step does something else now.',
      'Click to open the plan',
    ]);
    const rows = layer.section(STEP, 'Commit order in Sales.ACT_Save', moved);
    assert.equal(rows[1].textContent, 'Plan SD-12: Order statusWritten for “Commit order”: the step numbers may have moved.');
  });

  test('page badges: one pill per layer, plans first; none without notes', () => {
    const { layer } = overlay();
    layer.set(DATA);
    const badges = layer.htmlBadges(layer.on(ORDER))!;
    assert.deepEqual(
      [...badges.children].map((badge) => [badge.className, badge.textContent]),
      [
        ['overlay-badge plan clickable', '1'],
        ['overlay-badge annotation', '2'],
      ],
    );
    assert.equal(layer.htmlBadges(layer.on({ kind: 'page', name: 'Sales.Home' })), undefined);
  });

  test('the details section: heading, a row per note, the plan link, and "+ Annotation"', () => {
    const { page, layer, posts } = overlay();
    layer.set(DATA);
    const parts = layer.section(ORDER, 'Sales.Order');
    page.document.body.append(...parts);
    let bodyClicks = 0;
    page.document.body.addEventListener('click', () => bodyClicks++);
    assert.deepEqual(texts(parts), [
      'Plans and annotations',
      'Plan SD-12: Order status',
      'FIXME Check the rounding',
      '<img src=x onerror=alert(1)>',
      '+ Annotation',
    ]);
    assert.deepEqual(parts.slice(1, 4).map((row) => row.className), [
      'attribute overlay-note plan',
      'attribute overlay-note annotation',
      'attribute overlay-note annotation',
    ]);
    const link = parts[1].querySelector('button.link') as HTMLButtonElement;
    assert.equal(link.title, 'Show the plan of SD-12');
    link.click();
    const add = parts.at(-1) as HTMLButtonElement;
    assert.equal(add.title, 'Add an annotation to Sales.Order in .qap/annotations');
    add.click();
    assert.deepEqual(posts, [
      { type: 'openPlan', story: 'SD-12' },
      { type: 'addAnnotation', ref: ORDER, label: 'Sales.Order' },
    ]);
    assert.equal(bodyClicks, 0);
    // Without notes only the button remains.
    assert.deepEqual(texts(layer.section({ kind: 'page', name: 'Sales.Home' }, 'Home')), ['+ Annotation']);
  });
});

test('the tooltip sits right of and below the pointer, inside the window', () => {
  assert.deepEqual(tooltipPlace(100, 50, 1200), { left: 112, top: 64, maxWidth: 360 });
  assert.deepEqual(tooltipPlace(1100, 50, 1200), { left: 832, top: 64, maxWidth: 360 });
  assert.deepEqual(tooltipPlace(10, 0, 300), { left: 8, top: 14, maxWidth: 284 });
});
