// The back history of the views that show one document at a time and open others in the same
// panel (flow, page, document). Pure: the view tells it what it shows and what happened, and
// reads back what to restore. `D` is how the view names a document, `S` what it keeps of one
// (selection, zoom or scroll, view state).
//
//   history.forward(shown, target, () => ({ selection, transform }));  post open
//   const entry = history.back();  if (entry) post open for entry.document
//   on data:  switch (history.arrive(shown, incoming).kind) { refresh | return | fresh }
//   on error: history.fail(shown)
//   showBackButton(find('#back'), history, (doc) => doc.name)

export interface HistoryEntry<D, S> {
  readonly document: D;
  readonly state: S;
}

/** What a data message means for the view's selection and position. */
export type Arrival<S> =
  | { readonly kind: 'refresh' }
  | { readonly kind: 'return'; readonly state: S }
  | { readonly kind: 'fresh' };

export class NavigationHistory<D, S> {
  private readonly entries: HistoryEntry<D, S>[] = [];
  private pending: HistoryEntry<D, S> | undefined;

  constructor(private readonly same: (a: D, b: D) => boolean) {}

  get size(): number {
    return this.entries.length;
  }

  get last(): HistoryEntry<D, S> | undefined {
    return this.entries[this.entries.length - 1];
  }

  /** Before opening `target` from inside the view: remembers the shown document when it is another one. */
  forward(shown: D | undefined, target: D, state: () => S): void {
    if (shown !== undefined && !this.same(shown, target)) this.entries.push({ document: shown, state: state() });
    this.pending = undefined;
  }

  /** Takes the last entry, to be opened; undefined when the history is empty. */
  back(): HistoryEntry<D, S> | undefined {
    const entry = this.entries.pop();
    if (entry) this.pending = entry;
    return entry;
  }

  /** A data message for `incoming` arrived while `shown` was on screen. */
  arrive(shown: D | undefined, incoming: D): Arrival<S> {
    const pending = this.pending;
    this.pending = undefined;
    if (shown !== undefined && this.same(shown, incoming)) return { kind: 'refresh' };
    if (pending && this.same(pending.document, incoming)) return { kind: 'return', state: pending.state };
    return { kind: 'fresh' };
  }

  /** The host could not open what was asked for; `shown` is still on screen. */
  fail(shown: D | undefined): void {
    const pending = this.pending;
    this.pending = undefined;
    if (pending) this.entries.push(pending);
    else if (shown !== undefined && this.last && this.same(this.last.document, shown)) this.entries.pop();
  }
}

/** "Back to ACT_Order (Alt+Left)" for the qualified name Sales.ACT_Order. */
export function backTooltip(qualifiedName: string): string {
  const dot = qualifiedName.indexOf('.');
  return `Back to ${dot < 0 ? qualifiedName : qualifiedName.slice(dot + 1)} (Alt+Left)`;
}

/** Hides `#back` while the history is empty; with `nameOf`, its tooltip names where it goes. */
export function showBackButton<D, S>(button: HTMLElement | null, history: NavigationHistory<D, S>, nameOf?: (document: D) => string): void {
  if (!button) return;
  const last = history.last;
  button.hidden = !last;
  if (last && nameOf) button.title = backTooltip(nameOf(last.document));
  else button.removeAttribute('title');
}
