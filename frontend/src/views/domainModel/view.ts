// The domain model view: both drawings over one graph, the highlight, selection and focus, the
// toolbar, the legend, the side panel and the details, and what the view posts to its panel.
import { DiagramFrame } from '../shared/diagramFrame';
import { find } from '../shared/dom';
import { LayoutRunner, layoutErrorText, type WorkerFactory } from '../shared/elkLayout';
import type { Label } from '../shared/lines';
import { menusOnDemand } from '../shared/menusOnDemand';
import { inSlices, pause } from '../shared/slices';
import { setStatus, showError } from '../shared/status';
import { measureText } from '../shared/textMeasure';
import { post } from '../shared/viewApi';
import { OverlayLayer } from '../overlay/overlayLayer';
import type { LeftOut } from '../shared/svgExport';
import { BoxLayer } from './boxLayer';
import { boxSize, boxText, shownWidth, type BoxSize } from './boxSize';
import { storedChoices } from './choices';
import { shortName } from './documents';
import { DetailsPane } from './details/pane';
import { detailOf, labelShown, LARGE_FROM, viewRect, type View } from './detail';
import { elkGraph, readLayout, type Box, type Line } from './elkGraph';
import { shownId } from './flowTable';
import { buildGraph, type Graph } from './graph';
import { GraphView, type Disc } from './graphMode/graphView';
import { highlight, type Highlight } from './highlight';
import { Legend } from './legend';
import { labelsOf } from './lineLabels';
import { LineLayer } from './lineLayer';
import { lineMenu, moduleMenu, NO_MENU_TEXT, nodeMenu, nodeRef } from './menuData';
import { leftOutParts } from './exportParts';
import { drawModuleFrames, moduleFrames } from './moduleFrames';
import { attachBoxMoving } from './moveBoxes';
import { navigation, type Navigation } from './navigation';
import type { RedrawFlags, ViewOps } from './ops';
import { routeLines } from './routing';
import { renderHubs } from './side/hubList';
import { ModuleList } from './side/moduleList';
import { SearchBox } from './side/searchBox';
import { Switches } from './side/switches';
import { renderUsageLine } from './side/usageLine';
import { ViewState } from './state';

type DrawnNode = Box | Disc;

const GRAPH_NAME_ROOM = 60;
const LAYING_OUT = 'Laying out the diagram…';
const LAYING_OUT_AFTER = 200;
/** How long a zoom or pan must rest before a large diagram writes out the texts for the new view. */
const DETAIL_AFTER_MS = 150;

export class DomainModelView implements ViewOps {
  readonly state = new ViewState();
  readonly frame: DiagramFrame;
  readonly overlay: OverlayLayer;
  readonly nav: Navigation;
  readonly searchBox: SearchBox;
  /** What the drawing leaves out of the page, for its export. */
  readonly exportParts: LeftOut;
  private readonly layouts: LayoutRunner;
  private readonly framesLayer;
  private readonly boxes: BoxLayer;
  private readonly lines: LineLayer;
  private readonly graph: GraphView;
  private readonly legend = new Legend();
  private readonly details: DetailsPane;
  private readonly switches: Switches;
  private readonly modules: ModuleList;
  private drawnNodes: readonly DrawnNode[] = [];
  private drawnIds = new Set<string>();
  private nodeIndex = new Map<string, DrawnNode>();
  private hovered: { node?: string; line?: string; module?: string } = {};
  private runs = 0;
  private shownHighlight: Highlight | undefined;
  private badged = new Set<string>();
  private layingOut: ReturnType<typeof setTimeout> | undefined;
  private detailTimer: ReturnType<typeof setTimeout> | undefined;

  /** `makeWorker`: where ELK runs (tests run it in-process). */
  constructor(options: { readonly makeWorker?: WorkerFactory } = {}) {
    this.layouts = new LayoutRunner(options.makeWorker);
    // elkjs starts while the panel reads the model.
    this.layouts.warm();
    this.frame = new DiagramFrame({
      onBackgroundClick: () => this.select(undefined, true),
      onZoom: (k) => this.zoomed(k),
      // The graph moves every circle, line and name on every tick: the view says when.
      watchMoves: false,
    });
    this.frame.svg.setAttribute('data-vscode-context', NO_MENU_TEXT);
    menusOnDemand((element) => this.menuText(element));
    this.framesLayer = this.frame.layer('modules');
    const linesLayer = this.frame.layer('lines');
    const nodesLayer = this.frame.layer('nodes');
    const namesLayer = this.frame.layer('names');
    const labelsLayer = this.frame.layer('labels');
    this.lines = new LineLayer(linesLayer, labelsLayer, {
      title: (line) => lineTitle(line),
      markerStart: (line) => (line.both && this.showsMarker(line) ? 'arrow' : undefined),
      markerEnd: (line) => (this.showsMarker(line) ? (line.kind === 'generalization' ? 'triangle' : 'arrow') : undefined),
      hover: (line) => {
        this.hovered.line = line?.id;
        this.applyHighlight();
      },
      click: (line) => this.clickLine(line),
    });
    this.boxes = new BoxLayer(nodesLayer, {
      hover: (id) => this.hoverNode(id),
      click: (id) => this.select(id, true),
      doubleClick: (id) => void this.nav.toggleFocus(id),
    });
    this.graph = new GraphView(
      nodesLayer,
      namesLayer,
      {
        moved: (lines, passing) => {
          this.frame.contentMoved();
          this.lines.redrawPaths(lines, passing);
          // Labels are drawn for the highlighted lines only: with none, there is nothing to redo.
          if (this.lines.hasLabels || this.shownHighlight?.active.size) void this.drawLabels();
        },
        choose: (id) => this.select(id, true),
        focus: (id) => void this.nav.toggleFocus(id),
        hover: (id) => this.hoverNode(id),
        opening: (t) => {
          document.body.classList.toggle('opening', t !== null);
          linesLayer.node()!.style.opacity = t === null ? '' : String(t * t);
        },
      },
      {
        measure: (text) => measureText(text),
        pointer: (event) => this.frame.pointer(event),
        reducedMotion: () => document.body.classList.contains('vscode-reduce-motion'),
      },
    );
    this.exportParts = leftOutParts(this.boxes, this.lines, () => this.state.choices.layout === 'diagram');
    attachBoxMoving(nodesLayer, {
      enabled: () => this.state.choices.move && this.state.choices.layout === 'diagram',
      box: (id) => this.boxes.drawn.find((box) => box.id === id),
      moved: (box) => this.boxMoved(box),
      pointer: (event) => this.frame.pointer(event),
      scale: () => this.frame.transform.k,
    });
    this.overlay = new OverlayLayer(post, () => {
      this.renewBadges();
      this.renewDetails();
    });
    this.overlay.addToggles(find('#toolbar'));
    this.nav = navigation(this, (id) => this.drawnIds.has(id));
    this.details = new DetailsPane({
      state: this.state,
      isDrawn: (id) => this.drawnIds.has(id),
      navigate: (id) => void this.navigate(id),
      openFlow: (name) => post({ type: 'openFlow', name }),
      close: () => this.select(undefined),
      toggleFocus: (id) => void this.nav.toggleFocus(id),
      overlaySection: (ref, label) => this.overlay.section(ref, label),
    });
    this.switches = new Switches(this);
    this.modules = new ModuleList(this);
    this.searchBox = new SearchBox(this);
    this.wireToolbar();
  }

  // ---- operations of the parts -------------------------------------------------------------

  postChoices(): void {
    post({ type: 'choices', choices: storedChoices(this.state.choices) });
  }

  updateControls(): void {
    const { choices } = this.state;
    const graph = choices.layout === 'graph';
    find('#as-diagram')?.setAttribute('aria-pressed', String(!graph));
    find('#as-graph')?.setAttribute('aria-pressed', String(graph));
    const move = find('#move');
    if (move) {
      move.hidden = graph;
      move.setAttribute('aria-pressed', String(choices.move));
    }
    document.body.classList.toggle('moving', choices.move && !graph);
    this.switches.update();
    this.modules.update();
  }

  navigate(id: string): Promise<void> {
    return this.nav.navigate(id);
  }

  /** `byPointer`: a click chose it, and the details follow after the next paint (see `renderSoon`). */
  select(id: string | undefined, byPointer = false): void {
    this.state.selection = id;
    if (byPointer) this.details.renderSoon(id);
    else this.details.render(id);
    this.applyHighlight();
  }

  centre(id: string): void {
    const node = this.nodeIndex.get(id);
    if (node) this.frame.center(node, 1);
  }

  hoverModule(module: string | undefined): void {
    this.hovered.module = module;
    this.applyHighlight();
  }

  hasDrawnNodes(module: string): boolean {
    return this.drawnNodes.some((node) => node.module === module);
  }

  renewUsageLine(): void {
    renderUsageLine(this.state);
  }

  renewDetails(): void {
    this.details.render(this.state.selection);
  }

  /** The legend opened or closed as the choices say, without posting them. */
  showLegend(open: boolean): void {
    if (this.legend.details) this.legend.details.open = open;
  }

  fit(): void {
    this.fitBoxes(this.drawnNodes, this.state.choices.layout === 'graph');
  }

  private fitBoxes(nodes: readonly DrawnNode[], graph: boolean): void {
    const boxes = graph ? nodes.map((node) => ({ ...node, x: node.x - GRAPH_NAME_ROOM, width: node.width + 2 * GRAPH_NAME_ROOM })) : nodes;
    const legend = this.legend.rightEdge();
    const left = legend > 0 && legend < this.frame.size().width / 4 ? legend : 0;
    this.frame.fit(boxes, { top: 46, minScale: 0, left });
  }

  /** Draws what the state says; `fit` fits it in view, `settle` lets the graph settle before it is shown. */
  async redraw(flags: RedrawFlags = {}): Promise<void> {
    const { model, choices, focus } = this.state;
    if (!model) return;
    const run = ++this.runs;
    const isCurrent = () => run === this.runs;
    const input = {
      model,
      usage: this.state.usage,
      flows: this.state.flows,
      modules: choices.modules,
      attributes: choices.attributes,
      enumerations: choices.enumerations,
      eventHandlers: choices.eventHandlers,
      microflows: choices.microflows,
      nanoflows: choices.nanoflows,
      focus,
    };
    let lines: Line[];
    if (choices.layout === 'graph') {
      const graph = buildGraph({ ...input, attributes: false });
      const temporary = focus !== undefined && graph.nodes.some((node) => node.id === focus);
      const placed = (discs: readonly Disc[]) => {
        this.legend.render({ mode: 'graph', nodes: discs, lines: graph.links }, discs.length > 0);
        if (flags.fit) this.fitBoxes(discs, true);
      };
      const drawn = await this.graph.draw(graph, { temporary, settle: flags.settle === true, placed });
      if (!drawn || !isCurrent()) return;
      this.boxes.clear();
      this.badged.clear();
      drawModuleFrames(this.framesLayer, [], moduleMenu);
      this.setDrawn(drawn.discs);
      lines = drawn.lines;
      renderHubs(this, drawn.discs);
    } else {
      const graph = buildGraph(input);
      // The model's message, its reading and the graph are long enough together on a large model.
      await pause();
      if (!isCurrent()) return;
      const layout = await this.layOut(graph, isCurrent);
      // Reading the layout back is long enough on a large model: the page gets its turn.
      await pause();
      if (!layout || !isCurrent()) return;
      this.graph.stop();
      // Built at the scale it will be seen at: drawing at another and fitting afterwards paints it
      // twice. The legend first, since the fit keeps room for it.
      this.legend.render({ mode: 'diagram', nodes: layout.boxes, lines: layout.lines.filter((line) => line.points.length >= 2) }, layout.boxes.length > 0);
      if (flags.fit) this.fitBoxes(layout.boxes, false);
      await pause();
      if (!isCurrent()) return;
      const view = this.view(layout.boxes.length);
      if (!(await this.boxes.draw(layout.boxes, isCurrent, (box) => detailOf(box, view)))) return;
      this.badged.clear();
      this.setDrawn(layout.boxes);
      drawModuleFrames(this.framesLayer, moduleFrames(layout.boxes), moduleMenu);
      lines = layout.lines;
      renderHubs(this, undefined);
    }
    // Only when it changes: every line's style depends on it.
    if (document.body.getAttribute('data-layout') !== choices.layout) document.body.setAttribute('data-layout', choices.layout);
    if (!(await this.lines.draw(lines, isCurrent, choices.layout === 'graph'))) return;
    this.shownHighlight = undefined;
    if (choices.layout === 'diagram' && !(await this.drawLabels(isCurrent))) return;
    // The labels, the highlight and the legend each go over every line: the page gets its turn.
    await pause();
    if (!isCurrent()) return;
    this.applyHighlight();
    const nothing = this.drawnNodes.length === 0;
    const empty = find('#empty');
    if (empty) empty.hidden = !nothing;
    const focusName = find('#focus-name');
    if (focusName) focusName.textContent = focus !== undefined ? shortName(shownId(focus)) : '';
    const focusBar = find('#focus');
    if (focusBar) focusBar.hidden = focus === undefined;
    this.legend.render({ mode: choices.layout, nodes: this.drawnNodes, lines: this.lines.drawn }, !nothing);
    if (flags.fit) this.fit();
    if (choices.layout === 'graph' && flags.settle) this.graph.open();
    this.frame.contentMoved();
    this.renewBadges();
    performance.mark?.('domainModel:drawn', { detail: { mode: choices.layout, nodes: this.drawnNodes.length } });
  }

  // ---- drawing -------------------------------------------------------------------------------

  private async layOut(graph: Graph, isCurrent: () => boolean) {
    // Thousands of boxes measure thousands of texts: in slices too.
    const sizes = new Map<string, BoxSize>();
    if (!(await inSlices(graph.nodes, (node) => sizes.set(node.id, boxSize(node.name, node.rows, measureText)), { isCurrent }))) return undefined;
    // The labels' widths are kept by the measure, so the ELK graph below takes them at once.
    if (!(await inSlices(graph.links, (link) => link.label && shownWidth(link.label, measureText), { isCurrent }))) return undefined;
    // And the module frames' names: a text measured after the boxes went in waits for the page to
    // style all of them first.
    for (const module of new Set(graph.nodes.map((node) => node.module))) boxText(module, true);
    const elk = elkGraph(graph.nodes, graph.links, (node) => sizes.get(node.id)!, (text) => measureText(text));
    clearTimeout(this.layingOut);
    this.layingOut = setTimeout(() => {
      if (isCurrent() && !find('#status')?.classList.contains('error')) setStatus(LAYING_OUT);
    }, LAYING_OUT_AFTER);
    try {
      const started = performance.now();
      const laidOut = await this.layouts.layout(elk);
      // For the benchmarks: how much of a drawing's time is ELK's.
      performance.measure?.('domainModel:layout', { start: started, detail: { nodes: graph.nodes.length, edges: graph.links.length } });
      if (!laidOut || !isCurrent()) return undefined;
      return readLayout(laidOut, graph.nodes, graph.links);
    } catch (error) {
      if (isCurrent()) showError(`The diagram could not be laid out: ${layoutErrorText(error)}`);
      return undefined;
    } finally {
      if (isCurrent()) {
        clearTimeout(this.layingOut);
        if (find('#status')?.textContent === LAYING_OUT) setStatus('');
      }
    }
  }

  private setDrawn(nodes: readonly DrawnNode[]): void {
    this.drawnNodes = nodes;
    this.drawnIds = new Set(nodes.map((node) => node.id));
    this.nodeIndex = new Map(nodes.map((node) => [node.id, node]));
  }

  private nodeElement(id: string): SVGGElement | undefined {
    return this.state.choices.layout === 'graph' ? this.graph.element(id) : this.boxes.element(id);
  }

  private showsMarker(line: Line): boolean {
    if (this.state.choices.layout !== 'graph' || line.kind === 'generalization') return true;
    return this.shownHighlight?.active.has(line.id) ?? false;
  }

  /** The line labels: all of them in the diagram; in the graph only the highlight's, where they fit. */
  private async drawLabels(isCurrent?: () => boolean): Promise<boolean> {
    const lines = this.lines.drawn;
    let labels: Label[];
    if (this.state.choices.layout === 'graph') {
      const active = this.shownHighlight?.active ?? new Set<string>();
      const scale = this.graph.zoomScale;
      labels = lines.filter((line) => active.has(line.id)).flatMap((line) => labelsOf(line, scale, (text, at) => this.graph.fits(text, at)));
    } else {
      const view = this.view(this.drawnNodes.length);
      labels = lines.flatMap((line) => labelsOf(line)).filter((label) => labelShown(label.at, view));
    }
    return this.lines.drawLabels(labels, isCurrent);
  }

  private zoomed(k: number): void {
    if (this.state.choices.layout !== 'graph') {
      if (this.drawnNodes.length >= LARGE_FROM) {
        clearTimeout(this.detailTimer);
        this.detailTimer = setTimeout(() => this.renewDetail(), DETAIL_AFTER_MS);
      }
      return;
    }
    this.graph.zoomed(k);
    void this.drawLabels();
  }

  /** What is in view now, for how much of a large diagram is written out. */
  private view(boxes: number): View {
    const transform = this.frame.transform;
    return { rect: viewRect(this.frame.size(), transform), k: transform.k, large: boxes >= LARGE_FROM };
  }

  /** After a zoom or pan has rested: the texts of a large diagram for the new view. */
  private renewDetail(): void {
    if (this.state.choices.layout !== 'diagram') return;
    const view = this.view(this.boxes.drawn.length);
    this.boxes.renewDetail((box) => detailOf(box, view));
    void this.drawLabels().then(() => this.fadeLabels());
  }

  /** The labels of the lines the highlight fades, faded too. */
  private fadeLabels(): void {
    const h = this.shownHighlight;
    if (!h?.any) return;
    for (const line of this.lines.drawn) {
      if (h.active.has(line.id)) continue;
      for (const label of this.lines.labelsOf(line.id)) label.classList.add('faded');
    }
  }

  private boxMoved(box: Box): void {
    this.boxes.move(box);
    const touching = this.lines.drawn.filter((line) => line.source === box.id || line.target === box.id);
    const routes = routeLines(touching, (id) => this.nodeIndex.get(id));
    for (const line of touching) {
      const points = routes.get(line.id);
      if (points) line.points = points;
    }
    this.frame.contentMoved();
    this.lines.redrawPaths();
    void this.drawLabels();
    drawModuleFrames(this.framesLayer, moduleFrames(this.boxes.drawn), moduleMenu);
    this.applyHighlight();
  }

  // ---- highlight -----------------------------------------------------------------------------

  private hoverNode(id: string | null): void {
    this.hovered.node = id ?? undefined;
    this.applyHighlight();
  }

  private clickLine(line: Line): void {
    if (line.kind === 'association') {
      this.select(line.id, true);
      return;
    }
    this.select(this.state.selection === line.target ? line.source : line.target, true);
  }

  /** Renews the classes of what changed since the last highlight (of everything after a redraw). */
  private applyHighlight(): void {
    const moduleNodes = this.hovered.module === undefined ? undefined : this.drawnNodes.filter((node) => node.module === this.hovered.module).map((node) => node.id);
    const next = highlight({
      drawn: this.drawnIds,
      lines: this.lines.drawn,
      hoveredNode: this.hovered.node,
      hoveredModule: moduleNodes,
      hoveredLine: this.hovered.line,
      selected: this.state.selection,
    });
    const before = this.shownHighlight;
    this.shownHighlight = next;
    const fadedNode = (h: Highlight | undefined, id: string) => !!h?.any && !h.kept.has(id);
    const fadedLine = (h: Highlight | undefined, id: string) => !!h?.any && !h.active.has(id);
    const full = before === undefined;
    const nodes = full ? this.drawnNodes.map((node) => node.id) : changedNodes(before, next, this.drawnIds);
    for (const id of nodes) {
      const element = this.nodeElement(id);
      if (!element) continue;
      element.classList.toggle('faded', fadedNode(next, id));
      element.classList.toggle('selected', next.selected === id);
    }
    const graph = this.state.choices.layout === 'graph';
    const lines = full ? this.lines.drawn.map((line) => line.id) : changedLines(before, next, this.lines.drawn);
    for (const id of lines) {
      const element = this.lines.element(id);
      if (!element) continue;
      const faded = fadedLine(next, id);
      element.classList.toggle('faded', faded);
      element.classList.toggle('active', next.active.has(id));
      if (!graph) for (const label of this.lines.labelsOf(id)) label.classList.toggle('faded', faded);
    }
    if (graph) {
      this.lines.restyle(lines);
      const near = next.any ? [...(next.centre !== undefined ? [next.centre] : []), ...[...next.kept].filter((id) => id !== next.centre)] : undefined;
      this.graph.highlight(near);
      void this.drawLabels();
    }
  }

  // ---- overlay and menus ---------------------------------------------------------------------

  private renewBadges(): void {
    if (this.state.choices.layout !== 'diagram') return;
    const badged = new Set<string>();
    for (const box of this.boxes.drawn) {
      const ref = nodeRef(box.id, box.kind);
      const notes = ref ? this.overlay.on(ref) : [];
      const group = this.boxes.element(box.id);
      if (!group || (!notes.length && !this.badged.has(box.id))) continue;
      this.overlay.clear(group);
      if (!notes.length) continue;
      this.overlay.svgBadges(group, notes, box.width - 2, 0);
      badged.add(box.id);
    }
    this.badged = badged;
  }

  /** The menu text of a drawn box, circle or line, as the view stands now. */
  private menuText(element: Element): string | undefined {
    const id = element.getAttribute('data-id');
    const node = id === null ? undefined : this.nodeIndex.get(id);
    if (node && this.nodeElement(node.id) === element) {
      const ref = nodeRef(node.id, node.kind);
      return nodeMenu(node, ref ? this.overlay.on(ref) : [], this.state.focus === node.id);
    }
    const line = (element as Element & { __data__?: Line }).__data__;
    if (line && typeof line.id === 'string' && this.lines.element(line.id) === element) return lineMenu(line);
    return undefined;
  }

  // ---- toolbar -------------------------------------------------------------------------------

  private wireToolbar(): void {
    const mode = (layout: 'diagram' | 'graph') => {
      if (this.state.choices.layout === layout) return;
      this.state.choices.layout = layout;
      this.postChoices();
      this.updateControls();
      void this.redraw({ fit: true, settle: true });
    };
    find('#as-diagram')?.addEventListener('click', () => mode('diagram'));
    find('#as-graph')?.addEventListener('click', () => mode('graph'));
    find('#move')?.addEventListener('click', () => {
      this.state.choices.move = !this.state.choices.move;
      this.postChoices();
      this.updateControls();
    });
    find('#arrange')?.addEventListener('click', () => {
      this.graph.forget();
      void this.redraw({ fit: true, settle: true });
    });
    this.legend.details?.addEventListener('toggle', () => {
      const open = this.legend.details!.open;
      if (open === this.state.choices.legend) return;
      this.state.choices.legend = open;
      this.postChoices();
    });
    find('#fit')?.addEventListener('click', () => this.fit());
    find('#unfocus')?.addEventListener('click', () => void this.nav.setFocus(undefined));
    find('#refresh')?.addEventListener('click', () => post({ type: 'refresh' }));
  }
}

/** "parameter, retrieve: ACT_Order_Submit → Sales.Order". */
function lineTitle(line: Line): string {
  const what = line.uses?.length ? line.uses.join(', ') : line.label || line.kind;
  return `${what}: ${shownId(line.source)} → ${shownId(line.target)}`;
}

function changedNodes(before: Highlight, next: Highlight, drawn: ReadonlySet<string>): string[] {
  if (before.any !== next.any) return [...drawn];
  const ids = new Set<string>();
  for (const id of before.kept) if (!next.kept.has(id)) ids.add(id);
  for (const id of next.kept) if (!before.kept.has(id)) ids.add(id);
  if (before.selected !== undefined) ids.add(before.selected);
  if (next.selected !== undefined) ids.add(next.selected);
  return [...ids];
}

function changedLines(before: Highlight, next: Highlight, lines: readonly Line[]): string[] {
  if (before.any !== next.any) return lines.map((line) => line.id);
  const ids = new Set<string>();
  for (const id of before.active) if (!next.active.has(id)) ids.add(id);
  for (const id of next.active) if (!before.active.has(id)) ids.add(id);
  return [...ids];
}
