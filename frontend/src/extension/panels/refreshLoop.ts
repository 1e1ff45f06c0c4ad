// One read of a panel at a time: requests that arrive during a read lead to exactly one more
// read, and a result that a later request has overtaken is never posted.
import { failureRecord } from '../qapRunner';

export interface RefreshSteps {
  /** The payload message, or an error record. */
  read(): Promise<unknown>;
  post(message: unknown): void;
  /** Right after a result was posted (never for one that was overtaken). */
  posted?(result: unknown): void;
  /** Runs after the reads, once no read is under way. */
  afterwards?(): Promise<void>;
}

export class RefreshLoop {
  reading = false;
  again = false;
  private running: Promise<void> = Promise.resolve();

  constructor(private readonly steps: RefreshSteps) {}

  /** Settles when the reads that this request joined are done (and what runs after them). */
  refresh(): Promise<void> {
    if (this.reading) {
      this.again = true;
      return this.running;
    }
    this.running = this.run();
    return this.running;
  }

  private async run(): Promise<void> {
    this.reading = true;
    try {
      do {
        this.again = false;
        this.steps.post({ type: 'loading' });
        let result: unknown;
        try {
          result = await this.steps.read();
        } catch (failure) {
          // A read gives its failures as records; anything it throws is shown the same way.
          result = failureRecord(failure);
        }
        if (!this.again) {
          this.steps.post(result);
          this.steps.posted?.(result);
        }
      } while (this.again);
    } finally {
      this.reading = false;
    }
    await this.steps.afterwards?.();
  }
}
