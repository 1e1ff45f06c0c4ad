// A security panel's changes, one after another in the order they arrive: each starts once the
// one before it has ended, whether that one succeeded or failed, so that two quick clicks are
// written in the order clicked and never at the same time.

export class ChangeQueue {
  private tail: Promise<void> = Promise.resolve();

  /** Runs the change after every change queued before it; settles with it. */
  run(change: () => Promise<void>): Promise<void> {
    const next = this.tail.then(change);
    // A failing change must not hold up or fail the ones after it; its caller sees the failure.
    this.tail = next.catch(() => undefined);
    return next;
  }
}
