// Going to an element (search results, links in the details, the host's goTo), showing only one
// module, and the focus: only one node and its links.
import { flowId, isFlowId } from './flowTable';
import type { ViewOps } from './ops';

export interface Navigation {
  navigate(id: string): Promise<void>;
  showOnlyModule(module: string): Promise<void>;
  setFocus(id: string | undefined): Promise<void>;
  toggleFocus(id: string): Promise<void>;
  /** A menu action's name as an element id: a drawn node, else a known flow, else an association. */
  menuTarget(name: string): string;
}

export function navigation(view: ViewOps, isDrawn: (id: string) => boolean): Navigation {
  const { state } = view;
  const reveal = (id: string) => {
    view.select(id);
    if (isDrawn(id)) view.centre(id);
  };
  const self: Navigation = {
    async navigate(id) {
      const model = state.model;
      if (!model) return;
      if (model.modules.some((module) => module.name === id)) {
        await self.showOnlyModule(id);
        return;
      }
      if (isFlowId(id)) {
        const flow = state.flows.get(id);
        if (!flow) return;
        const kind = flow.kind === 'nanoflow' ? 'nanoflows' : 'microflows';
        if (!isDrawn(id) && (state.focus !== undefined || !state.choices[kind])) {
          state.focus = undefined;
          state.choices[kind] = true;
          view.postChoices();
          view.updateControls();
          await view.redraw();
        }
        reveal(id);
        return;
      }
      const entity = state.entity(id);
      const enumeration = entity ? undefined : state.enumeration(id);
      if (!entity && !enumeration) return;
      const module = (entity ?? enumeration)!.module;
      let changed = state.focus !== undefined;
      state.focus = undefined;
      if (enumeration && !state.choices.enumerations) {
        state.choices.enumerations = true;
        changed = true;
      }
      if (!state.choices.modules.has(module)) {
        state.choices.modules.add(module);
        changed = true;
      }
      if (changed) {
        view.postChoices();
        view.updateControls();
        await view.redraw();
      }
      reveal(id);
    },

    async showOnlyModule(module) {
      const model = state.model;
      if (!model) return;
      state.choices.modules = new Set([module]);
      state.focus = undefined;
      const hasEntities = model.entities.some((entity) => entity.module === module);
      if (!hasEntities && model.enumerations.some((enumeration) => enumeration.module === module)) state.choices.enumerations = true;
      view.select(undefined);
      view.updateControls();
      await view.redraw({ fit: true, settle: true });
    },

    async setFocus(id) {
      state.focus = id;
      if (id !== undefined) view.select(id);
      await view.redraw({ fit: true });
    },

    async toggleFocus(id) {
      await self.setFocus(state.focus === id ? undefined : id);
    },

    menuTarget(name) {
      if (isDrawn(name)) return name;
      if (state.flows.has(flowId(name))) return flowId(name);
      return `association:${name}`;
    },
  };
  return self;
}
