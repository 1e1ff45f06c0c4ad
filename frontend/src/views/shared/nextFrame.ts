// Waiting for the next frame between slices of long work, so that the window paints and answers
// in between. A frame that is not shown gets no animation frames; the timer keeps the work going.

const HIDDEN_FRAME_WAIT = 50;

export function nextFrame(): Promise<void> {
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, HIDDEN_FRAME_WAIT);
    requestAnimationFrame(() => {
      clearTimeout(timer);
      resolve();
    });
  });
}
