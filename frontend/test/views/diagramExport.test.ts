// Exporting what a view has drawn: an svg diagram and nested HTML boxes become a drawing of plain
// SVG with its paint inlined from the computed styles, over the whole drawing at scale 1, without
// the passing state; the file written from it holds no reference to anything outside it and
// every name as text. The page has no layout on jsdom, so the tests give styles and boxes.
import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import type { Drawing } from '../../src/common/drawing';
import { DrawingRequests } from '../../src/extension/export/drawingRequests';
import { svgDocument } from '../../src/extension/export/svgDocument';
import type { ViewMessage } from '../../src/views/shared/messageLoop';
import { boxDrawing, type BoxMeasure } from '../../src/views/shared/boxExport';
import { exportDiagram, GATHERING_FAILED } from '../../src/views/shared/diagramExport';
import { readColour } from '../../src/views/shared/exportPaint';
import { NOTHING_DRAWN, svgDrawing, type SvgMeasure } from '../../src/views/shared/svgExport';
import { installView } from './viewPage';

type Props = Record<string, string>;

const INHERITED = ['fill', 'fill-opacity', 'stroke', 'stroke-width', 'stroke-opacity', 'font-family', 'font-size', 'font-weight', 'text-anchor', 'marker-end', 'visibility', 'color'];
const ROOT: Props = { fill: 'rgb(0, 0, 0)', stroke: 'none', 'stroke-width': '1px', 'font-family': '"Segoe WPC", sans-serif', 'font-size': '12px', 'font-weight': '400', visibility: 'visible' };

/**
 * A style sheet of rules as functions of the element; inherited values come from the parent.
 * The values read are those of the moment they are read, as a real computed style's are.
 */
function fakeStyles(rules: (element: Element, px: number) => Props): (element: Element) => CSSStyleDeclaration {
  const computed = (element: Element | null): Props => {
    if (!element) return { ...ROOT };
    const inherited = Object.fromEntries(Object.entries(computed(element.parentElement)).filter(([name]) => INHERITED.includes(name)));
    const own = rules(element, pxOf(element));
    return { opacity: '1', display: 'inline', ...inherited, ...own };
  };
  return (element) => {
    const props = computed(element);
    const camel = (name: string) => name.replace(/-(\w)/g, (_, letter: string) => letter.toUpperCase());
    const style = { getPropertyValue: (name: string) => props[name] ?? '' } as Record<string, unknown>;
    for (const [name, value] of Object.entries(props)) style[camel(name)] = value;
    return style as unknown as CSSStyleDeclaration;
  };
}

/** The `--px` the zoom puts on the content group, as the style sheet reads it. */
function pxOf(element: Element): number {
  for (let at: Element | null = element; at; at = at.parentElement) {
    const px = (at as HTMLElement).style?.getPropertyValue('--px');
    if (px) return parseFloat(px);
  }
  return 1;
}

const has = (element: Element, selector: string) => element.closest(selector) !== null;

/** The value that holds for the element in the file: its own attribute, else its nearest parent's. */
function effective(element: Element, name: string): string | undefined {
  for (let at: Element | null = element; at; at = at.parentElement) if (at.hasAttribute(name)) return at.getAttribute(name)!;
  return undefined;
}

describe('an svg diagram', () => {
  const MARKUP = `<main><svg id="diagram">
    <defs><marker id="arrow" viewBox="0 0 10 10" refX="9" refY="5" markerWidth="5" markerHeight="5" markerUnits="userSpaceOnUse" orient="auto-start-reverse"><path d="M1,1L9,5L1,9"></path></marker>
      <symbol id="icon-dark" viewBox="0 0 16 16"><path d="M1,1h14v14z" fill="#c5c5c5"></path></symbol></defs>
    <g class="content" transform="translate(10,20) scale(2)">
      <g class="boxes">
        <g class="box selected" data-id="Sales.Order" data-vscode-context='{"webviewSection":"entity"}' transform="translate(0,0)">
          <rect class="body" width="100" height="40"></rect>
          <text class="title" x="50" y="14">Sales.&lt;b&gt;Order&lt;/b&gt; &amp; "Co"</text>
          <title>Sales.Order: 3 attributes</title>
        </g>
        <g class="box faded" transform="translate(0,60)"><rect class="body" width="100" height="40"></rect></g>
      </g>
      <g class="lines"><path class="line" d="M50,40L50,60" marker-end="url(#arrow)"></path></g>
      <g class="labels"><text class="label" x="50" y="50"><tspan x="50" y="50">next</tspan></text></g>
      <g class="names"><text class="name" x="50" y="90">Order</text></g>
      <use class="icon light" href="#icon-light" x="4" y="4" width="16" height="16"></use><use class="icon dark" href="#icon-dark" x="4" y="4" width="16" height="16"></use>
      <g class="badges"><circle class="badge off" r="4"></circle><circle class="badge" r="5"></circle></g>
      <foreignObject width="10" height="10"><div>html</div></foreignObject>
      <image href="http://example.com/x.png" width="5" height="5"></image>
    </g></svg></main>`;

  const rules = (element: Element, px: number): Props => {
    const props: Props = {};
    if (element.id === 'diagram') props['--background'] = ' #1f1f1f';
    if (element.matches('.body')) Object.assign(props, { fill: 'color(srgb 0.1 0.1 0.1)', stroke: 'rgb(59, 118, 196)', 'stroke-width': `${px}px` });
    if (element.matches('.body') && has(element, '.selected')) props['stroke-width'] = `${3 * px}px`;
    if (element.matches('.faded')) props.opacity = '0.15';
    if (element.matches('.title')) Object.assign(props, { fill: 'rgb(204, 204, 204)', 'font-weight': '700', 'text-anchor': 'middle' });
    if (element.matches('.line')) Object.assign(props, { fill: 'none', stroke: 'color(srgb 0.5 0.5 0.5 / 0.5)', 'stroke-width': `${1.5 * px}px`, 'marker-end': 'url("about:srcdoc#arrow")' });
    if (element.matches('.badge.off, .icon.light')) props.display = 'none';
    if (element.matches('symbol path')) props.fill = 'rgb(197, 197, 197)';
    // A name fades in when it is put in the page, as long as animations run.
    if (element.matches('.name') && (element as SVGElement).style.getPropertyValue('animation') !== 'none') props.opacity = '0';
    // As WebKit computes it: not inherited, a tspan's own "auto" meaning its text's.
    props['dominant-baseline'] = element.matches('.label') ? 'central' : 'auto';
    return props;
  };

  function drawn() {
    const page = installView(MARKUP);
    const svg = page.document.querySelector<SVGSVGElement>('#diagram')!;
    // Zoomed in twice, as d3-zoom keeps it; the markers shrank to half.
    Object.assign(svg, { __zoom: { k: 2, x: 10, y: 20 } });
    (svg.querySelector('.content') as SVGGElement).style.setProperty('--px', '0.5px');
    const measure: SvgMeasure = { style: fakeStyles(rules), bbox: (element) => (element.matches('.content') ? { x: -5, y: 0, width: 110, height: 100 } : undefined) };
    return { page, svg, measure };
  }

  async function written(drawing: Drawing | string, page: ReturnType<typeof installView>) {
    assert.equal(typeof drawing, 'object', String(drawing));
    const text = await svgDocument(drawing as Drawing, 'Domain model · Order Desk', () => Promise.resolve());
    const file = new page.window.DOMParser().parseFromString(text, 'image/svg+xml');
    assert.equal(file.querySelector('parsererror'), null, text);
    return { text, file };
  }

  test('the whole drawing at scale 1: its box with a margin, the paint inlined, the passing state left out', async () => {
    const { page, svg, measure } = drawn();
    const drawing = await svgDrawing(svg, measure);
    const { text, file } = await written(drawing, page);
    const root = file.documentElement;
    assert.deepEqual([root.getAttribute('width'), root.getAttribute('height'), root.getAttribute('viewBox')], ['142', '132', '0 0 142 132']);
    assert.equal(file.querySelector('svg > rect')!.getAttribute('fill'), '#1f1f1f', 'the background');
    assert.equal(file.querySelector('g')!.parentElement, root);
    const content = file.querySelector('svg > g')!;
    assert.equal(content.getAttribute('transform'), 'translate(21 16)', 'moved so that the box starts at the margin; the zoom is gone');
    assert.equal(content.getAttribute('font-family'), '"Segoe WPC", sans-serif', 'fonts named');

    const [selected, faded] = [...file.querySelectorAll('rect:not(svg > rect)')];
    // --px is one pixel again; the selection's wider outline and the fading are gone.
    assert.deepEqual(
      ['fill', 'fill-opacity', 'stroke', 'stroke-width', 'opacity'].map((name) => effective(selected, name)),
      ['rgb(26, 26, 26)', '1', 'rgb(59, 118, 196)', '1px', undefined],
    );
    assert.deepEqual(['stroke-width', 'opacity'].map((name) => effective(faded, name)), ['1px', undefined]);
    const name = [...file.querySelectorAll('text')].find((text) => text.textContent === 'Order')!;
    assert.equal(effective(name, 'opacity'), undefined, 'at the end of the animation that brought it in');
    assert.equal(/opacity="0.15"|stroke-width="(3|0.5)px"/.test(text), false, text);
    const line = file.querySelector('path[d="M50,40L50,60"]')!;
    assert.deepEqual(['stroke', 'stroke-opacity', 'stroke-width', 'marker-end'].map((name) => effective(line, name)), ['rgb(128, 128, 128)', '0.5', '1.5px', 'url(#arrow)']);
    const label = file.querySelector('tspan')!;
    assert.deepEqual([label.parentElement!.getAttribute('dominant-baseline'), label.getAttribute('dominant-baseline')], ['central', null], "a tspan keeps its text's baseline");
    assert.deepEqual([file.querySelector('marker')!.getAttribute('markerWidth'), file.querySelector('marker')!.getAttribute('markerHeight')], ['10', '10'], 'markers at their size at rest');
    assert.deepEqual([...file.querySelectorAll('circle')].map((circle) => circle.getAttribute('r')), ['5'], 'a badge is there only when shown');
    // The icon the theme shows, with its symbol; the symbol carries its own paint.
    assert.deepEqual([...file.querySelectorAll('use')].map((use) => use.getAttribute('href')), ['#icon-dark']);
    const symbol = file.querySelector('symbol#icon-dark')!;
    assert.equal(symbol.getAttribute('font-family'), '"Segoe WPC", sans-serif');
    assert.equal(symbol.querySelector('path')!.getAttribute('fill'), 'rgb(197, 197, 197)');
  });

  test('names stay text; nothing refers outside the file; the view is as it was', async () => {
    const { page, svg, measure } = drawn();
    const { text, file } = await written(await svgDrawing(svg, measure), page);
    assert.equal(file.querySelector('text')!.textContent, 'Sales.<b>Order</b> & "Co"');
    assert.equal(file.querySelector('b'), null);
    assert.equal(file.querySelector('title:not(svg > title)')!.textContent, 'Sales.Order: 3 attributes');
    assert.deepEqual(
      [...file.querySelectorAll('*')].map((element) => element.tagName).filter((tag) => !['svg', 'title', 'rect', 'g', 'defs', 'marker', 'symbol', 'use', 'path', 'text', 'tspan', 'circle'].includes(tag)),
      [],
    );
    const attributes = [...file.querySelectorAll('*')].flatMap((element) => element.getAttributeNames());
    assert.deepEqual(attributes.filter((name) => name === 'class' || name === 'style' || name.startsWith('data-')), []);
    assert.deepEqual([...file.querySelectorAll('[href]')].map((element) => `${element.tagName} ${element.getAttribute('href')}`), ['use #icon-dark']);
    assert.deepEqual(text.match(/url\([^)]*\)/g), ['url(#arrow)']);
    assert.equal(/qap:|about:|example\.com|<foreignObject|<image/.test(text.replace('http://www.w3.org/2000/svg', '')), false, text);
    // The copy the paint was read from is gone, and the view keeps its state.
    assert.equal(page.document.querySelectorAll('svg').length, 1);
    assert.ok(page.document.querySelector('.box.selected') && page.document.querySelector('.box.faded'));
    assert.equal(svg.querySelector('.content')!.getAttribute('transform'), 'translate(10,20) scale(2)');
  });

  test('what the view leaves out of the page and draws later is exported, and the page stays as it was', async () => {
    const { page, svg, measure } = drawn();
    const SVG_NS = 'http://www.w3.org/2000/svg';
    const named = (name: string) => {
      const text = page.document.createElementNS(SVG_NS, 'text');
      text.setAttribute('class', 'title');
      text.textContent = name;
      return [text];
    };
    // The faded box is drawn as a shell, without its name.
    const leftOut = (element: Element) => (element.matches('.box.faded') ? named('Sales.<i>Line</i>') : undefined);
    const { file } = await written(await svgDrawing(svg, measure, leftOut), page);
    const title = [...file.querySelectorAll('text')].find((text) => text.textContent === 'Sales.<i>Line</i>')!;
    assert.equal(title.parentElement!.querySelector('rect')!.getAttribute('height'), '40', 'in its own box');
    assert.equal(effective(title, 'font-weight'), '700', 'with the paint the style sheet gives it');
    assert.equal(page.document.body.textContent!.includes('Sales.<i>Line</i>'), false, 'the page never holds it');

    // The live measure: the export waits until the view has drawn the rest.
    Object.assign(svg.querySelector('.content')!, { getBBox: () => ({ x: 0, y: 0, width: 100, height: 100 }) });
    const ready = async () => {
      await Promise.resolve();
      svg.querySelector('.boxes')!.append(Object.assign(page.document.createElementNS(SVG_NS, 'text'), { textContent: 'Drawn later' }));
    };
    // As the panel asks and takes the answer's parts.
    const requests: DrawingRequests = new DrawingRequests((message) => {
      const take = (answer: unknown) => ((answer as { type: string }).type === 'diagramPart' ? requests.part(answer as Props) : requests.answer(answer as Props));
      void exportDiagram(take, message as ViewMessage, svg, { ready, leftOut });
    });
    const later = await svgDocument((await requests.request()) as Drawing, 'x', () => Promise.resolve());
    assert.ok(later.includes('>Drawn later</text>') && later.includes('Sales.&lt;i&gt;Line&lt;/i&gt;'), later);
  });

  test('an svg without a zoomed group moves as a whole', async () => {
    const page = installView('<svg id="legend"><rect x="-4" y="2" width="8" height="8"></rect></svg>');
    const svg = page.document.querySelector<SVGSVGElement>('svg')!;
    const drawing = await svgDrawing(svg, { style: fakeStyles(() => ({})), bbox: () => ({ x: -4, y: 2, width: 8, height: 8 }) });
    const { file } = await written(drawing, page);
    assert.equal(file.querySelector('svg > g')!.getAttribute('transform'), 'translate(20 14)');
    assert.equal(file.querySelector('svg > g > rect')!.getAttribute('x'), '-4');
  });

  test('the view answers the request with the drawing, or with why there is none', async () => {
    const { page, svg } = drawn();
    const posted: unknown[] = [];
    await exportDiagram((message) => posted.push(message), { type: 'exportDiagram', request: 'x' }, svg);
    assert.equal(posted.length, 0, 'not a request of the panel');
    await exportDiagram((message) => posted.push(message), { type: 'exportDiagram', request: 1 }, null);
    const empty = page.document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    await exportDiagram((message) => posted.push(message), { type: 'exportDiagram', request: 2 }, empty);
    // A drawing that cannot be read says so.
    await exportDiagram((message) => posted.push(message), { type: 'exportDiagram', request: 3 }, {} as Element);
    assert.deepEqual(posted.slice(0, 2), [
      { type: 'diagram', request: 1, problem: NOTHING_DRAWN },
      { type: 'diagram', request: 2, problem: NOTHING_DRAWN },
    ]);
    const failed = posted[2] as { request: number; problem: string };
    assert.equal(failed.request, 3);
    assert.ok(failed.problem.startsWith(GATHERING_FAILED), failed.problem);
  });
});

describe('nested HTML boxes', () => {
  // Each element's box is in its `data-r` (left, top, width, height); texts sit in their element's box.
  const MARKUP = `<div id="structure"><div class="content" data-r="100,50,300,120">
    <div class="widget layout frame hover" data-r="100,50,300,120">
      <div class="head" data-r="104,54,290,18"><span class="type" data-r="104,54,60,18">Layout grid</span><span class="name" data-r="170,54,60,18">grid&lt;1&gt;</span><button class="go" data-r="380,54,14,18">↗</button></div>
      <div class="widget data selected" data-r="110,80,200,60">
        <div class="head" data-r="112,82,190,18"><span class="name" data-r="112,82,48,18">A very long name</span></div>
        <div class="text" data-r="112,100,190,17">Hello <b data-r="150,100,30,17">there</b></div>
      </div>
    </div></div></div>`;

  const rules = (element: Element): Props => {
    const props: Props = { overflow: 'visible', 'overflow-x': 'visible', 'text-overflow': 'clip', 'font-style': 'normal', color: 'rgb(204, 204, 204)', 'background-color': 'rgba(0, 0, 0, 0)' };
    for (const side of ['top', 'right', 'bottom', 'left']) Object.assign(props, { [`border-${side}-style`]: 'none', [`border-${side}-width`]: '0px', [`border-${side}-color`]: 'rgb(0, 0, 0)' });
    if (element.id === 'structure' || element.matches('.content')) props['--background'] = '#1f1f1f';
    if (element.matches('.widget')) {
      props['background-color'] = 'color(srgb 0.2 0.3 0.4)';
      props['border-top-left-radius'] = '3px';
      for (const side of ['top', 'right', 'bottom']) Object.assign(props, { [`border-${side}-style`]: 'solid', [`border-${side}-width`]: '1px', [`border-${side}-color`]: 'rgb(10, 20, 30)' });
      Object.assign(props, { 'border-left-style': 'solid', 'border-left-width': '3px', 'border-left-color': 'rgb(40, 50, 60)' });
    }
    if (element.matches('.widget.frame')) {
      props['border-left-width'] = '1px';
      props['border-left-color'] = 'rgb(10, 20, 30)';
      for (const side of ['top', 'right', 'bottom', 'left']) props[`border-${side}-style`] = 'dashed';
    }
    if (element.matches('.widget.hover')) for (const side of ['top', 'right', 'bottom', 'left']) props[`border-${side}-color`] = 'rgb(255, 0, 0)';
    if (element.matches('.name')) Object.assign(props, { overflow: 'hidden', 'overflow-x': 'hidden', 'text-overflow': 'ellipsis', opacity: '0.75' });
    if (element.matches('.text')) props['font-weight'] = '700';
    return props;
  };

  const rectOf = (element: Element) => {
    const [left, top, width, height] = (element.getAttribute('data-r') ?? '0,0,0,0').split(',').map(Number);
    return { left, top, width, height };
  };
  const measure: BoxMeasure = {
    style: fakeStyles(rules),
    rect: rectOf,
    // One line per text, where its element is, 6 pixels a character.
    lines: (text) => {
      const box = rectOf(text.parentElement!);
      const offset = text.previousSibling ? 38 : 0;
      return [{ left: box.left + offset, top: box.top, width: text.data.trim().length * 6, height: box.height, start: 0, end: text.data.length }];
    },
    textWidth: (text) => text.length * 6,
    ascent: () => ({ ascent: 9, descent: 3 }),
  };

  async function drawnFile() {
    const page = installView(MARKUP);
    const drawing = await boxDrawing(page.document.querySelector<HTMLElement>('.content')!, measure);
    assert.equal(typeof drawing, 'object', String(drawing));
    const text = await svgDocument(drawing as Drawing, 'Order_NewEdit · Order Desk', () => Promise.resolve());
    const file = new page.window.DOMParser().parseFromString(text, 'image/svg+xml');
    assert.equal(file.querySelector('parsererror'), null, text);
    return { page, drawing: drawing as Drawing, text, file };
  }

  test('boxes become rectangles and lines with their colours, texts sit on their lines, cut where the box cuts them', async () => {
    const { drawing, file, text } = await drawnFile();
    assert.deepEqual([drawing.width, drawing.height], [332, 152]);
    const [outer, inner] = [...file.querySelectorAll('g > rect:not([fill="none"])')];
    assert.deepEqual(['x', 'y', 'width', 'height', 'rx', 'fill'].map((name) => outer.getAttribute(name)), ['16', '16', '300', '120', '3', 'rgb(51, 77, 102)']);
    assert.equal(inner.getAttribute('x'), '26');
    // The frame's four sides are alike: one dashed outline, in its colour at rest, not the hovered one.
    const outline = file.querySelector('rect[stroke]')!;
    assert.deepEqual(['stroke', 'stroke-width', 'stroke-dasharray'].map((name) => outline.getAttribute(name)), ['rgb(10, 20, 30)', '1', '3 2']);
    assert.equal(text.includes('rgb(255, 0, 0)'), false);
    // The inner box's left side is wider: its sides are lines of their own.
    const left = [...file.querySelectorAll('line')].find((line) => line.getAttribute('stroke-width') === '3')!;
    assert.deepEqual(['x1', 'y1', 'x2', 'y2', 'stroke'].map((name) => left.getAttribute(name)), ['27.5', '46', '27.5', '106', 'rgb(40, 50, 60)']);

    const texts = [...file.querySelectorAll('text')].map((node) => [node.textContent, node.getAttribute('x'), node.getAttribute('y'), node.getAttribute('fill-opacity')]);
    assert.deepEqual(texts, [
      ['Layout grid', '20', '32', '1'],
      ['grid<1>', '86', '32', '0.75'],
      ['A very…', '28', '60', '0.75'],
      ['Hello', '28', '77.5', '1'],
      ['there', '66', '77.5', '1'],
    ]);
    assert.equal(file.querySelector('text')!.getAttribute('font-weight'), '400');
    assert.equal(text.includes('↗'), false, 'buttons are controls, not drawing');
  });

  test('the view keeps its passing state; an empty structure has nothing to export', async () => {
    const { page } = await drawnFile();
    assert.ok(page.document.querySelector('.widget.hover') && page.document.querySelector('.widget.selected'));
    const empty = installView('<div class="content" data-r="0,0,300,100"></div>');
    assert.equal(await boxDrawing(empty.document.querySelector<HTMLElement>('.content')!, measure), NOTHING_DRAWN);
  });
});

test('computed colours as rgb() with their alpha; what is no colour or transparent is none', () => {
  const cases: [string, ReturnType<typeof readColour>][] = [
    ['rgb(59, 118, 196)', { rgb: 'rgb(59, 118, 196)', alpha: 1 }],
    ['rgba(0, 0, 0, 0.25)', { rgb: 'rgb(0, 0, 0)', alpha: 0.25 }],
    ['color(srgb 0.138353 0.139922 0.142275)', { rgb: 'rgb(35, 36, 36)', alpha: 1 }],
    ['color(srgb 1 0.5 0 / 0.4)', { rgb: 'rgb(255, 128, 0)', alpha: 0.4 }],
    ['#3b76c4', { rgb: 'rgb(59, 118, 196)', alpha: 1 }],
    ['#8884', { rgb: 'rgb(136, 136, 136)', alpha: 0x44 / 255 }],
    ['rgba(0, 0, 0, 0)', undefined],
    ['transparent', undefined],
    ['none', undefined],
    ['url("#gradient")', undefined],
  ];
  for (const [value, colour] of cases) assert.deepEqual(readColour(value), colour, value);
});
