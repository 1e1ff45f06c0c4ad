// The module filter: the modules with entities (or enumerations, while those are on), grouped by
// origin, each with its check box and number of entities; "All" or "None" per group.
import { element, find } from '../../shared/dom';
import type { Origin } from '../documents';
import type { ViewOps } from '../ops';

const ORIGINS: readonly [Origin, string][] = [
  ['own', 'Own modules'],
  ['marketplace', 'Marketplace'],
  ['system', 'Mendix'],
];

export class ModuleList {
  private readonly list = find('#modules');
  /** What the list shows, as the key `update` compares. */
  private shown: string | undefined;

  constructor(private readonly view: ViewOps) {}

  update(): void {
    const list = this.list;
    const { model, choices } = this.view.state;
    if (!list) return;
    if (!model) {
      list.replaceChildren();
      this.shown = undefined;
      return;
    }
    const entities = new Map<string, number>();
    for (const entity of model.entities) entities.set(entity.module, (entities.get(entity.module) ?? 0) + 1);
    const enumerations = new Set(model.enumerations.map((enumeration) => enumeration.module));
    const groups = ORIGINS.map(([origin, title]) => ({
      title,
      names: model.modules
        .filter((module) => module.origin === origin && (entities.has(module.name) || (choices.enumerations && enumerations.has(module.name))))
        .map((module) => module.name),
    })).filter((group) => group.names.length);
    // Rebuilt only when it changed: the usage and every redraw come here, and any change in the
    // page repaints a large drawing behind it.
    const key = JSON.stringify(groups.map(({ title, names }) => [title, names.map((name) => [name, entities.get(name) ?? 0, choices.modules.has(name)])]));
    if (key === this.shown) return;
    this.shown = key;
    const parts: HTMLElement[] = [];
    for (const { title, names } of groups) {
      const all = names.every((name) => choices.modules.has(name));
      const heading = element('div', 'origin');
      const toggle = element('button', 'link', all ? 'None' : 'All');
      toggle.type = 'button';
      toggle.addEventListener('click', () => void this.choose(names, !all));
      heading.append(element('span', '', title), toggle);
      parts.push(heading);
      for (const name of names) parts.push(this.row(name, entities.get(name) ?? 0));
    }
    list.replaceChildren(...parts);
  }

  private row(name: string, count: number): HTMLElement {
    const label = element('label', 'module-row');
    const box = element('input');
    box.type = 'checkbox';
    box.checked = this.view.state.choices.modules.has(name);
    box.addEventListener('change', () => void this.choose([name], box.checked));
    label.append(box, element('span', 'name', name), element('span', 'count', String(count)));
    label.title = name;
    label.addEventListener('mouseenter', () => {
      if (this.view.state.choices.layout === 'graph' && this.view.hasDrawnNodes(name)) this.view.hoverModule(name);
    });
    label.addEventListener('mouseleave', () => this.view.hoverModule(undefined));
    return label;
  }

  private async choose(names: readonly string[], on: boolean): Promise<void> {
    const { state } = this.view;
    for (const name of names) {
      if (on) state.choices.modules.add(name);
      else state.choices.modules.delete(name);
    }
    state.focus = undefined;
    this.view.postChoices();
    this.view.updateControls();
    await this.view.redraw({ fit: true });
  }
}
