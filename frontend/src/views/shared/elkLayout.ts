// ELK's layered layout, run in a worker so that a large graph never holds the window's thread
// (frames share it with the workbench). The worker is elkjs's own worker build, served beside the
// view's script. A sandboxed frame may start a worker only from a blob: address; that blob just
// imports the served file, so no view holds the 1.6 MB script as a string or a blob of its own.
//
//   const layouts = new LayoutRunner();
//   const laidOut = await layouts.layout(graph);   // undefined when a newer layout overtook it
//
// A newer layout terminates the worker of the one it overtakes: ELK cannot be interrupted, and an
// abandoned run would otherwise keep a core busy for seconds.
import ElkConstructor, { type ELK, type ElkNode } from 'elkjs/lib/elk-api.js';

export type { ElkExtendedEdge, ElkNode } from 'elkjs/lib/elk-api.js';

export type WorkerFactory = () => Worker;

// Read while the view's script runs: later there is no current script.
const scriptAddress = typeof document === 'undefined' ? undefined : (document.currentScript as HTMLScriptElement | null)?.src;
let sourceAddress: string | undefined;

/** A fresh worker running elkjs; the blob address is made once per page. */
export function elkWorker(): Worker {
  const elk = new URL('elk-worker.js', scriptAddress ?? self.location.href).href;
  sourceAddress ??= URL.createObjectURL(new Blob([`importScripts(${JSON.stringify(elk)});`], { type: 'text/javascript' }));
  return new Worker(sourceAddress);
}

interface Run {
  readonly elk: ELK;
  readonly worker: Worker;
  settle(result: ElkNode | undefined | Error): void;
}

export class LayoutRunner {
  private idle: { elk: ELK; worker: Worker } | undefined;
  private running: Run | undefined;

  constructor(private readonly makeWorker: WorkerFactory = elkWorker) {}

  /**
   * Starts a worker before the first layout is asked for: elkjs takes a while to start, which a
   * view can overlap with reading its document.
   */
  warm(): void {
    if (!this.idle && !this.running) this.idle = this.engine();
  }

  /** Lays the graph out; gives undefined when a later call overtook this one. */
  layout(graph: ElkNode): Promise<ElkNode | undefined> {
    this.cancel();
    const { elk, worker } = this.idle ?? this.engine();
    this.idle = undefined;
    return new Promise<ElkNode | undefined>((resolve, reject) => {
      const run: Run = {
        elk,
        worker,
        settle: (result) => {
          if (this.running !== run) return;
          this.running = undefined;
          worker.removeEventListener('error', failed);
          if (result instanceof Error) {
            elk.terminateWorker();
            reject(result);
          } else {
            if (result !== undefined) this.idle = { elk, worker };
            resolve(result);
          }
        },
      };
      // A worker that cannot start (or dies) reports here, not through ELK's promise.
      const failed = (event: ErrorEvent) => {
        event.preventDefault?.();
        run.settle(new Error(event.message || 'The layout could not be run.'));
      };
      worker.addEventListener('error', failed);
      this.running = run;
      elk.layout(graph).then(
        (result: ElkNode) => run.settle(result),
        (error: unknown) => run.settle(error instanceof Error ? error : new Error(layoutErrorText(error))),
      );
    });
  }

  private engine(): { elk: ELK; worker: Worker } {
    let worker: Worker | undefined;
    const elk = new ElkConstructor({
      workerFactory: () => {
        worker = this.makeWorker();
        return worker;
      },
    });
    return { elk, worker: worker! };
  }

  /** Stops the layout under way, if any; its promise gives undefined. */
  cancel(): void {
    const run = this.running;
    if (!run) return;
    run.elk.terminateWorker();
    run.settle(undefined);
  }

  dispose(): void {
    this.cancel();
    this.idle?.elk.terminateWorker();
    this.idle = undefined;
  }
}

/** ELK's worker reports Java exceptions as plain objects. */
export function layoutErrorText(error: unknown): string {
  if (typeof error === 'string') return error;
  const message = (error as { message?: unknown } | null)?.message;
  if (typeof message === 'string' && message) return message;
  return 'The layout could not be run.';
}
