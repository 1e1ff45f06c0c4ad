// What the view's parts ask of the view: the operations that change what is drawn and shown.
import type { ViewState } from './state';

export interface RedrawFlags {
  readonly fit?: boolean;
  readonly settle?: boolean;
}

export interface ViewOps {
  readonly state: ViewState;
  postChoices(): void;
  updateControls(): void;
  redraw(flags?: RedrawFlags): Promise<void>;
  select(id: string | undefined): void;
  /** Puts the drawn node in the middle of the view, at scale 1. */
  centre(id: string): void;
  navigate(id: string): Promise<void>;
  /** Highlights a module's drawn nodes (graph mode), or ends that. */
  hoverModule(module: string | undefined): void;
  /** Whether the module has drawn nodes. */
  hasDrawnNodes(module: string): boolean;
}
