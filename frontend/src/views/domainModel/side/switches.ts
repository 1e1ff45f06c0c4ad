// The five switches of the side panel: what the graph contains besides the entities.
import { find } from '../../shared/dom';
import { isFlowId } from '../flowTable';
import type { ViewOps } from '../ops';

type Switch = 'attributes' | 'enumerations' | 'eventHandlers' | 'microflows' | 'nanoflows';
const SWITCHES: readonly Switch[] = ['attributes', 'enumerations', 'eventHandlers', 'microflows', 'nanoflows'];
const FLOW_SWITCHES: readonly Switch[] = ['eventHandlers', 'microflows', 'nanoflows'];
const NO_FLOWS = 'The flows could not be read.';

export class Switches {
  private readonly boxes = new Map<Switch, HTMLInputElement>();
  private readonly titles = new Map<Switch, string>();

  constructor(private readonly view: ViewOps) {
    for (const name of SWITCHES) {
      const box = find<HTMLInputElement>(`#${name}`);
      if (!box) continue;
      this.boxes.set(name, box);
      this.titles.set(name, box.closest('label')?.title ?? '');
      box.addEventListener('change', () => void this.changed(name, box.checked));
    }
  }

  private async changed(name: Switch, on: boolean): Promise<void> {
    const { state } = this.view;
    state.choices[name] = on;
    if (FLOW_SWITCHES.includes(name) && state.focus !== undefined && isFlowId(state.focus)) state.focus = undefined;
    this.view.postChoices();
    if (name === 'enumerations') this.view.updateControls();
    await this.view.redraw({ fit: true });
  }

  update(): void {
    const { choices, problem } = this.view.state;
    for (const [name, box] of this.boxes) {
      box.checked = choices[name];
      if (name === 'attributes') box.disabled = choices.layout === 'graph';
      if (name === 'microflows' || name === 'nanoflows') {
        const label = box.closest('label');
        if (label) label.title = problem !== undefined ? NO_FLOWS : (this.titles.get(name) ?? '');
      }
    }
  }
}
