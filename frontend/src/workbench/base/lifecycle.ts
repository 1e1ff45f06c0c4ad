// Disposables: every registration and listener hands one back, so its owner can undo it.

export interface IDisposable {
  dispose(): unknown;
}

export class Disposable implements IDisposable {
  /** One disposable that disposes each of the given ones, in order. */
  static from(...disposables: IDisposable[]): Disposable {
    return new Disposable(() => {
      for (const disposable of disposables) disposable.dispose();
    });
  }

  constructor(private readonly callOnDispose: () => unknown) {}

  /** Calls the function given at construction, every time it is called. */
  dispose(): unknown {
    return this.callOnDispose();
  }
}
