// A view whose drawing is not built yet: it starts like every view, tells its panel it is ready,
// and shows the panel's reading and failures in its status line; Refresh reads again.
import { find } from './dom';
import { startMessageLoop } from './messageLoop';
import { setStatus, showError } from './status';
import { post, viewApi } from './viewApi';

export interface StatusViewOptions {
  /** The note while the panel reads; default "Reading the Mendix project…". */
  readonly loading?: string;
}

// Messages that come beside the data and leave the status line as it is, so that an error stays
// visible when the overlays follow it.
const BESIDE_DATA = new Set(['overlays', 'usage', 'menu', 'goTo', 'width', 'notice']);

export function startStatusView(options: StatusViewOptions = {}): void {
  viewApi();
  find('#refresh')?.addEventListener('click', () => post({ type: 'refresh' }));
  startMessageLoop((message) => {
    if (message.type === 'loading') setStatus(options.loading ?? 'Reading the Mendix project…');
    else if (message.type === 'error') showError(String(message.message ?? ''), message.link);
    else if (!BESIDE_DATA.has(message.type)) setStatus('');
  });
  post({ type: 'ready' });
}
