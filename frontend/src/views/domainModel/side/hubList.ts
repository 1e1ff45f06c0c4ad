// "Most connected": the ten entities of the graph with the most links, each a button that
// selects it and puts it in the middle.
import { element, find } from '../../shared/dom';
import { hubs, type HubCandidate } from '../graphMode/hubs';
import type { ViewOps } from '../ops';

export function renderHubs(view: ViewOps, discs: readonly HubCandidate[] | undefined): void {
  const section = find('#hubs');
  const list = find('#hub-list');
  if (!section || !list) return;
  const top = discs ? hubs(discs) : [];
  list.replaceChildren(
    ...top.map((disc) => {
      const button = element('button', 'hub');
      button.type = 'button';
      button.title = disc.id;
      button.append(element('span', 'name', disc.name), element('span', 'count', String(disc.links)));
      button.addEventListener('click', () => {
        view.select(disc.id);
        view.centre(disc.id);
      });
      return button;
    }),
  );
  section.hidden = top.length === 0;
}
