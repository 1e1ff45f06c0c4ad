// Giving the page's one thread back between slices of work: what follows runs as a task of its
// own, so input, painting and other tasks come in between. A channel message, not a timer: nested
// timers are clamped to 4 ms each, and a chain of due timers ran one after another in WebKit while
// a channel message queued beside them waited for the end of the chain.

export function nextTask(): Promise<void> {
  return new Promise((resolve) => {
    if (typeof MessageChannel !== 'function') {
      setTimeout(resolve, 0);
      return;
    }
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}
