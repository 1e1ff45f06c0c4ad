// Asking a panel's view for its drawing and waiting for the answer. Only an answer to a request
// this panel made counts: a view cannot start an export, nor answer one twice.
import type { Drawing } from '../../common/drawing';
import { asDrawing } from './svgDocument';

export const NO_ANSWER = 'The view did not hand over its drawing.';
export const PANEL_CLOSED = 'The view was closed.';

/** How long a view may take: a large diagram still being laid out answers once it is drawn. */
export const ANSWER_MS = 60_000;

/** A view's own sentence is shown to the user; a long one is cut. */
const MAX_PROBLEM = 300;

type Finish = (answer: Drawing | string) => void;

export class DrawingRequests {
  private next = 1;
  private readonly pending = new Map<number, Finish>();

  constructor(
    private readonly post: (message: unknown) => void,
    private readonly waitMs = ANSWER_MS,
  ) {}

  /** The view's drawing, or the sentence why there is none. */
  request(): Promise<Drawing | string> {
    const request = this.next++;
    return new Promise((resolve) => {
      const timer = setTimeout(() => finish(NO_ANSWER), this.waitMs);
      const finish: Finish = (answer) => {
        clearTimeout(timer);
        this.pending.delete(request);
        resolve(answer);
      };
      this.pending.set(request, finish);
      this.post({ type: 'exportDiagram', request });
    });
  }

  /** The view's `diagram` message. */
  answer(message: Readonly<Record<string, unknown>>): void {
    const finish = typeof message.request === 'number' ? this.pending.get(message.request) : undefined;
    if (!finish) return;
    if (typeof message.problem === 'string' && message.problem) finish(message.problem.slice(0, MAX_PROBLEM));
    else finish(asDrawing(message.drawing));
  }

  /** The panel is going away: every request still waiting ends. */
  close(): void {
    for (const finish of [...this.pending.values()]) finish(PANEL_CLOSED);
  }
}
