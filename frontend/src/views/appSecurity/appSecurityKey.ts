// The key along the bottom of the app security view, and its footer line, per mode.
import type { KeyItem } from '../shared/key';

export type AppMode = 'grid' | 'lanes' | 'settings';

const KEYS: Readonly<Record<AppMode, readonly KeyItem[]>> = {
  grid: [
    { sampleClass: 'dot', text: 'the user role has the module role' },
    { sample: '★', sampleClass: 'star', text: 'may manage users with any user role' },
    { sample: '⚠ no user role', sampleClass: 'warning-sign', text: 'no user role has it, so its access rules apply to nobody' },
    { sample: '2/5', sampleClass: 'dim', text: "in a module's title: how many of its module roles each user role has" },
    { sample: 'Pages, Flows, Entities:', sampleClass: 'key-label', text: 'what the module role may open, run and has an access rule on; flows are microflows only' },
  ],
  lanes: [
    { sampleClass: 'bar-sample pages', text: 'pages' },
    { sampleClass: 'bar-sample microflows', text: 'microflows' },
    { sampleClass: 'bar-sample entities', text: 'entities it may reach' },
    { sample: '4 · 4 · 0', sampleClass: 'dim', text: 'pages · microflows · entities' },
    { sampleClass: 'hatch-sample', text: 'no user role has it' },
    { sample: '★', sampleClass: 'pill-sample', text: 'may manage users with any user role' },
    { sampleClass: 'pill-sample idle', text: 'a user role without module roles' },
    { sampleClass: 'box-sample', text: 'a Marketplace module' },
  ],
  settings: [
    { sample: '✎', text: 'change the user roles of a demo user' },
    { sample: '🔑', text: 'give it a new password' },
    { sample: '🗑', text: 'delete it' },
    { sample: 'Changes need Edit:', sampleClass: 'key-label', text: 'each one is written to the project straight away' },
  ],
};

export function appSecurityKey(mode: AppMode): readonly KeyItem[] {
  return KEYS[mode];
}

/** The footer of the grid and the settings; the lanes' footer follows what is lit. */
export function modeFooter(mode: 'grid' | 'settings', editing: boolean): string {
  if (mode === 'grid') return 'Point at a column header for its demo users and what it reaches; click a module role to open its module security.';
  return editing ? 'Changes are written to the project straight away.' : 'Turn on Edit to change these.';
}
