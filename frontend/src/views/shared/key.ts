// The key along the bottom of a view (`#key`): items of a small sample and what it means,
// hidden when there are none.
//
//   fillKey(find('#key'), [{ sample: '✓', sampleClass: 'tick', text: 'may open the page or run the flow' }]);
import { element } from './dom';

export interface KeyItem {
  /** The sample's text, if any. */
  readonly sample?: string;
  /** Classes of the sample, besides `key-sample`, which the style sheet draws by. */
  readonly sampleClass?: string;
  readonly text: string;
}

export function fillKey(key: HTMLElement | null, items: readonly KeyItem[]): void {
  if (!key) return;
  key.replaceChildren(
    ...items.map((item) => {
      const entry = element('span', 'key-item');
      if (item.sample !== undefined || item.sampleClass) entry.append(element('span', `key-sample ${item.sampleClass ?? ''}`.trim(), item.sample ?? ''));
      entry.append(element('span', 'key-text', item.text));
      return entry;
    }),
  );
  key.hidden = items.length === 0;
}
