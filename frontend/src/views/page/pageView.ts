// The page structure view: the document (and its layouts) drawn as boxes and as an outline, the
// selection shared by both, the details, and the walk to other documents with a back history.
import { OverlayLayer } from '../overlay/overlayLayer';
import { EXPORT_REQUEST, exportDiagram } from '../shared/diagramExport';
import { find } from '../shared/dom';
import { NavigationHistory, showBackButton } from '../shared/history';
import { nextFrame } from '../shared/nextFrame';
import type { ViewMessage } from '../shared/messageLoop';
import { attachResizer, type WidthSetter } from '../shared/resizer';
import { setStatus, showError, showErrorMessage, showReading } from '../shared/status';
import type { PostMessage } from '../shared/viewApi';
import { BoxDrawing } from './boxes';
import { documentDetails, widgetDetails, type DetailsHandlers } from './details';
import { drawHeader, pageReference, setPageMenus } from './header';
import { mergeLayouts } from './layoutMerge';
import { OutlineView } from './outlineView';
import { asPageRef, readLayouts, readPage, refOf, sameRef, type PageDocument, type PageRef, type Target, type Widget } from './pageModel';
import { listenToStructure } from './structureArea';
import { LayoutToggle, TreeToggle } from './toggles';
import { firstTarget, indexWidgets, type WidgetIndex } from './widgetIndex';

export const NO_PAGE = 'QAP gave no page to show.';

// Boxes made per frame: about what the window lays out well within a frame's time.
const BOXES_PER_SLICE = 40;

interface DrawOptions {
  /** A refresh keeps where the tree was scrolled to. */
  readonly keepTreeScroll?: boolean;
  /** Runs once the first slice of boxes is drawn. */
  readonly firstSlice?: () => void;
}

/** What the history keeps of a document to come back to. */
interface Kept {
  readonly selected: string | undefined;
  readonly closed: ReadonlySet<string>;
  readonly scroll: { readonly left: number; readonly top: number };
}

export class PageView {
  readonly overlay: OverlayLayer;
  readonly tree = new TreeToggle();
  private readonly history = new NavigationHistory<PageRef, Kept>(sameRef);
  private readonly layoutToggle = new LayoutToggle(() => this.toggleLayout());
  private readonly outline: OutlineView;
  private readonly setWidth: WidthSetter;
  private readonly structure = find('#structure') ?? document.createElement('div');
  private readonly details = find('#details');
  private readonly search = find<HTMLInputElement>('#search');
  private page: PageDocument | undefined;
  private layouts: readonly PageDocument[] = [];
  private showLayout = false;
  private widgets: readonly Widget[] = [];
  private index: WidgetIndex = new Map();
  private boxes: ReadonlyMap<string, HTMLElement> = new Map();
  private selected: string | undefined;
  private closed = new Set<string>();
  private widthApplied = false;
  /** Counts the drawings, so that a drawing overtaken by a newer one stops. */
  private drawings = 0;

  constructor(private readonly post: PostMessage) {
    this.overlay = new OverlayLayer(post, () => this.overlaysChanged());
    this.setWidth = attachResizer((width) => post({ type: 'width', width }));
    this.outline = new OutlineView(find('#tree') ?? document.createElement('div'), {
      select: (id, byKey) => {
        this.select(id);
        if (byKey) this.outline.focusRow(id);
        this.scrollToBox(id);
      },
      toggle: (id) => {
        if (!this.closed.delete(id)) this.closed.add(id);
        this.updateOutline();
      },
    });
    listenToStructure(this.structure, {
      select: (id) => {
        this.select(id);
        if (id !== undefined) this.revealRow(id);
      },
      openFirstTarget: (id) => {
        const widget = this.index.get(id)?.widget;
        const target = widget && firstTarget(widget);
        if (target) this.openTarget(target);
      },
    });
    this.search?.addEventListener('input', () => this.updateOutline());
    find('#refresh')?.addEventListener('click', () => post({ type: 'refresh' }));
    find('#choose')?.addEventListener('click', () => post({ type: 'choose' }));
    find('#back')?.addEventListener('click', () => this.back());
  }

  receive(message: ViewMessage): void | Promise<void> {
    switch (message.type) {
      case 'loading':
        showReading();
        return;
      case 'error':
        showErrorMessage(message);
        this.history.fail(this.shownRef());
        this.showBack();
        return;
      case 'overlays':
        this.overlay.set(message.overlays);
        return;
      case 'menu':
        return;
      case EXPORT_REQUEST:
        return exportDiagram(this.post, message, this.structure.querySelector(':scope > .content'));
      case 'goTo': {
        const ref = asPageRef(message.ref);
        if (ref) this.openDocument(ref);
        return;
      }
      default:
        return this.showPage(message);
    }
  }

  /** Escape with nothing to clear in the search. */
  clearSelection(): void {
    this.select(undefined);
  }

  back(): void {
    const entry = this.history.back();
    if (entry) this.post({ type: 'open', ref: entry.document });
  }

  toggleLayout(): void {
    if (!this.page?.layout) return;
    const on = !this.showLayout;
    this.post({ type: 'showLayout', on });
    // Switched on, the host reads the layouts and sends the page again; off needs nobody.
    if (on) return;
    this.showLayout = false;
    this.layouts = [];
    this.rebuild();
    this.scrollTo({ left: 0, top: 0 });
    void this.draw({ keepTreeScroll: true }).then((complete) => complete && this.scrollToTop());
  }

  private async showPage(message: ViewMessage): Promise<void> {
    if (!this.widthApplied) {
      this.widthApplied = true;
      this.setWidth(message.width);
    }
    setStatus('');
    const page = readPage(message.page);
    if (!page) {
      showError(NO_PAGE);
      return;
    }
    const before = this.selected !== undefined ? this.index.get(this.selected)?.widget : undefined;
    const arrival = this.history.arrive(this.shownRef(), refOf(page));
    const showLayout = message.showLayout === true;
    const flagChanged = arrival.kind === 'refresh' && showLayout !== this.showLayout;
    let scroll = { left: this.structure.scrollLeft, top: this.structure.scrollTop };
    if (arrival.kind === 'return') {
      this.selected = arrival.state.selected;
      this.closed = new Set(arrival.state.closed);
      scroll = arrival.state.scroll;
    } else if (arrival.kind === 'fresh') {
      this.selected = undefined;
      this.closed = new Set();
      if (this.search) this.search.value = '';
      scroll = { left: 0, top: 0 };
    }
    this.page = page;
    this.showLayout = showLayout;
    this.layouts = showLayout ? readLayouts(message.layouts) : [];
    this.rebuild();
    // Ids are places in the tree: after a change on disk the same id may name another widget.
    const after = this.selected !== undefined ? this.index.get(this.selected)?.widget : undefined;
    if (arrival.kind === 'refresh' && before && after && (before.type !== after.type || before.name !== after.name)) this.selected = undefined;
    const layoutError = typeof message.layoutError === 'string' ? message.layoutError : '';
    if (arrival.kind === 'fresh' || flagChanged) this.scrollTo({ left: 0, top: 0 });
    const complete = await this.draw({ keepTreeScroll: arrival.kind === 'refresh', firstSlice: () => layoutError && showError(layoutError) });
    if (!complete) return;
    if (flagChanged) this.scrollToTop();
    else this.scrollTo(scroll);
    if (arrival.kind === 'return' && this.selected !== undefined) this.outline.scrollToRow(this.selected);
  }

  /** The widgets in effect and their index; a selection that is gone is cleared. */
  private rebuild(): void {
    const page = this.page;
    this.widgets = page ? (this.showLayout && this.layouts.length ? mergeLayouts(page.widgets, this.layouts) : page.widgets) : [];
    this.index = indexWidgets(this.widgets);
    if (this.selected !== undefined && !this.index.has(this.selected)) this.selected = undefined;
  }

  /**
   * Draws the document: header and outline at once, the boxes a slice per frame, the details in
   * the second frame. Gives whether the drawing was completed (a newer one stops it).
   */
  private async draw(options: DrawOptions = {}): Promise<boolean> {
    let firstSlice = options.firstSlice;
    const page = this.page;
    if (!page) return false;
    const drawing = ++this.drawings;
    this.drawHeader();
    this.layoutToggle.show(page.layout !== null, this.showLayout);
    const boxes = new BoxDrawing(this.widgets);
    this.boxes = boxes.boxes;
    this.structure.replaceChildren(boxes.content);
    this.outline.draw(options.keepTreeScroll === true);
    this.updateOutline();
    this.showBack();
    // The details wait for the second frame, so that the first one has less to lay out.
    let detailsDrawn = false;
    for (;;) {
      boxes.step(BOXES_PER_SLICE);
      this.markSelection(undefined);
      firstSlice?.();
      firstSlice = undefined;
      if (boxes.done && detailsDrawn) return true;
      await nextFrame();
      if (drawing !== this.drawings) return false;
      if (!detailsDrawn) this.renderDetails(false);
      detailsDrawn = true;
    }
  }

  private drawHeader(): void {
    const page = this.page;
    if (!page) return;
    const notes = this.overlay.on(pageReference(page));
    drawHeader(page, this.overlay.htmlBadges(notes));
    setPageMenus(page, notes);
  }

  private overlaysChanged(): void {
    if (!this.page) return;
    this.drawHeader();
    if (this.selected === undefined) this.renderDetails(true);
  }

  private select(id: string | undefined): void {
    const previous = this.selected;
    this.selected = id !== undefined && this.index.has(id) ? id : undefined;
    if (previous === this.selected) return;
    this.markSelection(previous);
    this.outline.mark(this.selected);
    this.renderDetails(false);
  }

  private markSelection(previous: string | undefined): void {
    if (previous !== undefined) this.boxes.get(previous)?.classList.remove('selected');
    if (this.selected !== undefined) this.boxes.get(this.selected)?.classList.add('selected');
  }

  private updateOutline(): void {
    this.outline.update(this.widgets, this.closed, this.search?.value ?? '', this.selected);
  }

  /** Opens the closed widgets above the row and scrolls the tree to it. */
  private revealRow(id: string): void {
    let opened = false;
    for (let parent = this.index.get(id)?.parent; parent; parent = this.index.get(parent.id)?.parent) {
      if (this.closed.delete(parent.id)) opened = true;
    }
    if (opened) this.updateOutline();
    this.outline.scrollToRow(id);
  }

  private scrollToBox(id: string): void {
    this.boxes.get(id)?.scrollIntoView?.({ block: 'nearest', inline: 'nearest' });
  }

  private scrollTo(scroll: Kept['scroll']): void {
    this.structure.scrollLeft = scroll.left;
    this.structure.scrollTop = scroll.top;
  }

  /** After the layout was switched: the middle from the top, then the selection in view. */
  private scrollToTop(): void {
    this.scrollTo({ left: 0, top: 0 });
    if (this.selected !== undefined) {
      this.scrollToBox(this.selected);
      this.outline.scrollToRow(this.selected);
    }
  }

  private renderDetails(keepScroll: boolean): void {
    const pane = this.details;
    const page = this.page;
    if (!pane || !page) return;
    const top = pane.scrollTop;
    const handlers: DetailsHandlers = {
      open: (target) => this.openTarget(target),
      openLayout: (name) => this.openDocument({ name, kind: 'layout' }),
      openEntity: (name) => this.post({ type: 'entity', id: name }),
      close: () => this.select(undefined),
    };
    const widget = this.selected !== undefined ? this.index.get(this.selected)?.widget : undefined;
    const ref = pageReference(page);
    const overlay = ref ? this.overlay.section(ref, page.name) : [];
    pane.replaceChildren(...(widget ? widgetDetails(widget, handlers) : documentDetails(page, overlay, handlers)));
    pane.scrollTop = keepScroll ? top : 0;
  }

  /** Pages and snippets open in this panel; flows in the flow view. */
  private openTarget(target: Target): void {
    if (target.type === 'page' || target.type === 'snippet') this.openDocument({ name: target.name, kind: target.type });
    else this.post({ type: 'flow', name: target.name });
  }

  private openDocument(ref: PageRef): void {
    this.history.forward(this.shownRef(), ref, () => ({
      selected: this.selected,
      closed: new Set(this.closed),
      scroll: { left: this.structure.scrollLeft, top: this.structure.scrollTop },
    }));
    this.post({ type: 'open', ref });
  }

  private shownRef(): PageRef | undefined {
    return this.page && refOf(this.page);
  }

  private showBack(): void {
    showBackButton(find('#back'), this.history, (ref) => ref.name);
  }
}
