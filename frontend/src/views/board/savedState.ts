// The tab and level survive the view's restarts in the frame's saved state; anything else stored
// there (or nothing) gives the defaults, the Board tab at the active sprint.
import type { ViewApi } from '../shared/viewApi';
import { isLevelChoice, type LevelChoice } from './levels';
import { isTab, type Tab } from './state';

export interface SavedBoard {
  readonly tab: Tab;
  readonly level: LevelChoice;
}

export const DEFAULT_SAVED: SavedBoard = { tab: 'board', level: 'Active' };

export function readSaved(api: Pick<ViewApi, 'getState'>): SavedBoard {
  const saved = api.getState() as { tab?: unknown; level?: unknown } | null | undefined;
  if (!saved || typeof saved !== 'object') return DEFAULT_SAVED;
  return { tab: isTab(saved.tab) ? saved.tab : DEFAULT_SAVED.tab, level: isLevelChoice(saved.level) ? saved.level : DEFAULT_SAVED.level };
}

export function writeSaved(api: Pick<ViewApi, 'setState'>, saved: SavedBoard): void {
  api.setState({ tab: saved.tab, level: saved.level });
}
