// The frame's view API. The frame allows one acquisition per page, so every module of a view
// asks here instead of calling acquireVsCodeApi itself.

export interface ViewApi {
  postMessage(message: unknown): void;
  /** Only the board and plans views keep a state of their own; the model views post theirs to the host. */
  getState(): unknown;
  setState(state: unknown): void;
}

declare function acquireVsCodeApi(): ViewApi;

let api: ViewApi | undefined;

/** The view API, acquired on the first call. */
export function viewApi(): ViewApi {
  api ??= acquireVsCodeApi();
  return api;
}

/** A message to the view's panel: a JSON object with a `type`. */
export interface OutgoingMessage {
  readonly type: string;
  readonly [field: string]: unknown;
}

export type PostMessage = (message: OutgoingMessage) => void;

/** Sends one message to the view's panel. */
export function post(message: OutgoingMessage): void {
  viewApi().postMessage(message);
}
