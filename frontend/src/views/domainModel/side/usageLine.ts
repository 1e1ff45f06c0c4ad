// The line under the switches that tells how reading the flows went.
import { find } from '../../shared/dom';
import type { ViewState } from '../state';

export function usageText(state: Pick<ViewState, 'usage' | 'problem'>): { text: string; title: string } {
  if (state.problem !== undefined) return { text: `Could not read the flows: ${state.problem}`, title: '' };
  if (!state.usage) return { text: 'Reading flows…', title: '' };
  const failed = state.usage.failed;
  if (!failed.length) return { text: '', title: '' };
  return { text: failed.length === 1 ? '1 flow could not be read' : `${failed.length} flows could not be read`, title: failed.join('\n') };
}

export function renderUsageLine(state: Pick<ViewState, 'usage' | 'problem'>): void {
  const line = find('#usage');
  if (!line) return;
  const { text, title } = usageText(state);
  // Only what changed: the usage comes after the drawing, and a change repaints a large one.
  if (line.textContent !== text) line.textContent = text;
  if (line.hidden !== (text === '')) line.hidden = text === '';
  if (title) {
    if (line.title !== title) line.title = title;
  } else if (line.hasAttribute('title')) line.removeAttribute('title');
}
