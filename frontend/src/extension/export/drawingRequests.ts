// Asking a panel's view for its drawing and waiting for the answer, its nodes a part at a time.
// Only an answer to a request this panel made counts: a view cannot start an export, nor answer
// one twice, nor send more than a drawing may hold.
import { unflatten, type Drawing } from '../../common/drawing';
import { asDrawing } from './svgDocument';

export const NO_ANSWER = 'The view did not hand over its drawing.';
export const PANEL_CLOSED = 'The view was closed.';

/** How long a view may take: a large diagram still being laid out answers once it is drawn. */
export const ANSWER_MS = 60_000;

export const TOO_LARGE = 'The diagram has too many elements to export.';

/** A view's own sentence is shown to the user; a long one is cut. */
const MAX_PROBLEM = 300;
/** Far more elements and texts than the largest diagram draws. */
export const MAX_ENTRIES = 2_000_000;

type Finish = (answer: Drawing | string) => void;

interface Pending {
  readonly finish: Finish;
  /** The parts' entries so far. */
  readonly entries: unknown[];
}

export class DrawingRequests {
  private next = 1;
  private readonly pending = new Map<number, Pending>();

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
      this.pending.set(request, { finish, entries: [] });
      this.post({ type: 'exportDiagram', request });
    });
  }

  /** The view's `diagramPart` message: more of the drawing's nodes. */
  part(message: Readonly<Record<string, unknown>>): void {
    const pending = typeof message.request === 'number' ? this.pending.get(message.request) : undefined;
    if (!pending || !Array.isArray(message.entries)) return;
    if (pending.entries.length + message.entries.length > MAX_ENTRIES) return pending.finish(TOO_LARGE);
    for (const entry of message.entries) pending.entries.push(entry);
  }

  /** The view's `diagram` message: the drawing with the nodes of its parts, or why there is none. */
  answer(message: Readonly<Record<string, unknown>>): void {
    const pending = typeof message.request === 'number' ? this.pending.get(message.request) : undefined;
    if (!pending) return;
    if (typeof message.problem === 'string' && message.problem) return pending.finish(message.problem.slice(0, MAX_PROBLEM));
    const drawing = asDrawing(message.drawing);
    if (typeof drawing === 'string' || !pending.entries.length) return pending.finish(drawing);
    pending.finish({ ...drawing, nodes: [...drawing.nodes, ...unflatten(pending.entries)] });
  }

  /** The panel is going away: every request still waiting ends. */
  close(): void {
    for (const { finish } of [...this.pending.values()]) finish(PANEL_CLOSED);
  }
}
