// A view whose drawing is not built yet: it starts, tells its panel it is ready, and shows the
// panel's reading and failures in its status line.
declare function acquireVsCodeApi(): { postMessage(message: unknown): void };

export function startStatusView(): void {
  const api = acquireVsCodeApi();
  const status = document.querySelector<HTMLElement>('#status');
  const show = (text: string, error = false) => {
    if (!status) return;
    status.textContent = text;
    status.hidden = text === '';
    status.classList.toggle('error', error);
  };
  window.addEventListener('message', (event: MessageEvent) => {
    const message = event.data as { type?: unknown; message?: unknown };
    if (message?.type === 'loading') show('Reading the Mendix project…');
    else if (message?.type === 'error') show(String(message.message ?? ''), true);
    else show('');
  });
  document.querySelector('#refresh')?.addEventListener('click', () => api.postMessage({ type: 'refresh' }));
  api.postMessage({ type: 'ready' });
}
