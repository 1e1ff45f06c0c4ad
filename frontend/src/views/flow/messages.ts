// The panel's messages to the flow view, one after another: the reading note, errors, flows,
// `goTo`, the overlays. Every type the view does not know is taken as a flow message.
import { setStatus, showError, showReadingMessage } from '../shared/status';
import type { ViewMessage } from '../shared/messageLoop';
import type { WidthSetter } from '../shared/resizer';
import type { OverlayLayer } from '../overlay/overlayLayer';
import { readFlow } from './flowDocument';
import type { FlowView } from './flowView';

export interface MessageParts {
  readonly view: FlowView;
  readonly overlay: OverlayLayer;
  readonly setWidth: WidthSetter;
}

export function flowMessageHandler({ view, overlay, setWidth }: MessageParts): (message: ViewMessage) => Promise<void> {
  let first = true;
  return async (message) => {
    if (showReadingMessage(message)) {
      if (message.type === 'error') view.failed();
      return;
    }
    switch (message.type) {
      case 'goTo':
        if (typeof message.name === 'string' && message.name !== '') view.open(message.name);
        return;
      case 'overlays':
        overlay.set(message.overlays);
        return;
      case 'menu':
        return;
    }
    const flow = readFlow(message.flow);
    if (!flow) {
      // An answer without a flow is a failed read: the last flow stays, as after an error.
      showError('QAP gave no flow to show.');
      view.failed();
      return;
    }
    if (first) {
      first = false;
      if (message.mode === 'logic' || message.mode === 'details') view.mode = message.mode;
      if (message.layout === 'auto' || message.layout === 'studio-pro') view.layout = message.layout;
      setWidth(message.width);
    }
    setStatus('');
    await view.showFlow(flow);
  };
}
