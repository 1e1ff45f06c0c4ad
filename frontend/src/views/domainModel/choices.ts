// What the user chose to see: the modules, the five switches, the drawing, the legend and Move.
// Posted to the panel after every change, so the next panel for the project starts with them.
import type { DomainModel } from './documents';

export type LayoutMode = 'diagram' | 'graph';

export interface Choices {
  modules: Set<string>;
  attributes: boolean;
  enumerations: boolean;
  eventHandlers: boolean;
  microflows: boolean;
  nanoflows: boolean;
  layout: LayoutMode;
  legend: boolean;
  move: boolean;
}

/** As the panel stores them: the modules as a list. */
export interface StoredChoices {
  readonly modules: string[];
  readonly attributes: boolean;
  readonly enumerations: boolean;
  readonly eventHandlers: boolean;
  readonly microflows: boolean;
  readonly nanoflows: boolean;
  readonly layout: LayoutMode;
  readonly legend: boolean;
  readonly move: boolean;
}

/** A new panel: the own modules, attributes on, everything else off, the diagram with its legend open. */
export function defaultChoices(model: DomainModel | undefined): Choices {
  return {
    modules: new Set((model?.modules ?? []).filter((module) => module.origin === 'own').map((module) => module.name)),
    attributes: true,
    enumerations: false,
    eventHandlers: false,
    microflows: false,
    nanoflows: false,
    layout: 'diagram',
    legend: true,
    move: false,
  };
}

/** The stored choices of the first model message; what is missing or malformed takes its default. */
export function readChoices(value: unknown, model: DomainModel): Choices {
  const defaults = defaultChoices(model);
  if (!value || typeof value !== 'object' || Array.isArray(value)) return defaults;
  const stored = value as Record<string, unknown>;
  const flag = (name: 'attributes' | 'enumerations' | 'eventHandlers' | 'microflows' | 'nanoflows' | 'legend' | 'move') =>
    typeof stored[name] === 'boolean' ? (stored[name] as boolean) : defaults[name];
  return {
    modules: Array.isArray(stored.modules)
      ? new Set(stored.modules.filter((name): name is string => typeof name === 'string'))
      : defaults.modules,
    attributes: flag('attributes'),
    enumerations: flag('enumerations'),
    eventHandlers: flag('eventHandlers'),
    microflows: flag('microflows'),
    nanoflows: flag('nanoflows'),
    layout: stored.layout === 'graph' || stored.layout === 'diagram' ? stored.layout : defaults.layout,
    legend: flag('legend'),
    move: flag('move'),
  };
}

export function storedChoices(choices: Choices): StoredChoices {
  return {
    modules: [...choices.modules],
    attributes: choices.attributes,
    enumerations: choices.enumerations,
    eventHandlers: choices.eventHandlers,
    microflows: choices.microflows,
    nanoflows: choices.nanoflows,
    layout: choices.layout,
    legend: choices.legend,
    move: choices.move,
  };
}
