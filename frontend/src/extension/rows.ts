// The rows of the extension's trees as plain values: what a row shows, what a click runs, and how
// its children are read. `rowTree` turns them into tree items; everything that decides them is
// pure and tested on these values.

/** A tree item's collapsible state, with the interface's numbers. */
export const Collapsible = { None: 0, Collapsed: 1, Expanded: 2 } as const;
export type CollapsibleState = (typeof Collapsible)[keyof typeof Collapsible];

/** Formatted text: pieces of plain text (escaped when shown) and of Markdown (taken as written). */
export type MarkdownPiece = { readonly text: string } | { readonly markdown: string };

export interface RowCommand {
  readonly command: string;
  readonly arguments?: readonly unknown[];
}

export interface Row {
  /** Tells apart rows with the same label, such as two projects named App.mpr. */
  readonly id?: string;
  readonly label: string;
  readonly description?: string;
  /** A codicon name. */
  readonly icon?: string;
  /** A theme colour id such as "charts.red". */
  readonly color?: string;
  readonly tooltip?: string | readonly MarkdownPiece[];
  readonly state: CollapsibleState;
  readonly command?: RowCommand;
  readonly contextValue?: string;
  /** Read when the row is expanded. */
  readonly children?: () => Promise<readonly Row[]>;
}

/** A project as the rows pass it to commands: the .mpr file (a file URI in the interface). */
export interface ProjectFile {
  readonly fsPath: string;
}

/** Children that are known already. */
export function childrenOf(rows: readonly Row[]): () => Promise<readonly Row[]> {
  return () => Promise.resolve(rows);
}

/** The plain text of a formatted tooltip, as the workbench shows it. */
export function plainTooltip(tooltip: Row['tooltip']): string | undefined {
  if (tooltip === undefined || typeof tooltip === 'string') return tooltip;
  return tooltip.map((piece) => ('text' in piece ? piece.text : piece.markdown.replace(/\*\*/g, ''))).join('');
}
