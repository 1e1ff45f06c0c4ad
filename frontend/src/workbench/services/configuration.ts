// Settings: the manifest's defaults with the user's changes laid over them. Only changes are
// stored; a setting written back to its default leaves the stored state.
import { EventEmitter } from '../base/event';
import { manifest } from '../contrib/manifest';
import { savedState, scheduleStateSave, storedCopy } from './storedState';

export interface ConfigurationChangeEvent {
  affectsConfiguration(section: string): boolean;
}

export interface ConfigurationInspect {
  key: string;
  defaultValue: unknown;
  globalValue: unknown;
}

export interface WorkspaceConfiguration {
  get<T>(key: string, fallback?: T): T | undefined;
  has(key: string): boolean;
  inspect(key: string): ConfigurationInspect;
  update(key: string, value: unknown, target?: unknown): Promise<void>;
}

const properties = manifest.contributes.configuration.properties;
const changes = new EventEmitter<ConfigurationChangeEvent>();

export const onDidChangeConfiguration = changes.event;

function own(record: Record<string, unknown>, key: string): boolean {
  return Object.prototype.hasOwnProperty.call(record, key);
}

export function defaultValue(key: string): unknown {
  return own(properties, key) ? properties[key].default : undefined;
}

/** The stored value, else the manifest's default, else nothing. */
export function settingValue(key: string): unknown {
  return own(savedState.settings, key) ? savedState.settings[key] : defaultValue(key);
}

export function writeSetting(key: string, value: unknown): void {
  const stored = storedCopy(value);
  if (stored === undefined || stored === null || stored === defaultValue(key)) delete savedState.settings[key];
  else savedState.settings[key] = stored;
  scheduleStateSave();
  changes.fire({
    affectsConfiguration: (section: string) => key === section || key.startsWith(`${section}.`),
  });
}

export function getConfiguration(section?: string): WorkspaceConfiguration {
  const full = (key: string) => (section ? `${section}.${key}` : key);
  return {
    get<T>(key: string, fallback?: T): T | undefined {
      const value = settingValue(full(key));
      return (value === undefined ? fallback : value) as T | undefined;
    },
    has: (key) => settingValue(full(key)) !== undefined,
    inspect: (key) => ({
      key: full(key),
      defaultValue: defaultValue(full(key)),
      globalValue: own(savedState.settings, full(key)) ? savedState.settings[full(key)] : undefined,
    }),
    // The target is not used: there is one level of settings.
    update(key, value) {
      try {
        writeSetting(full(key), value);
        return Promise.resolve();
      } catch (error) {
        return Promise.reject(error);
      }
    },
  };
}
