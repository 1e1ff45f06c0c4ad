// What the plans view keeps across restarts in its own saved state: whether the user unfolded
// the archived plans. Unset until the user folds or unfolds that list once.
import { viewApi } from '../shared/viewApi';

type Saved = { readonly archiveOpen?: unknown };

function saved(): Saved {
  const state = viewApi().getState();
  return state && typeof state === 'object' && !Array.isArray(state) ? (state as Saved) : {};
}

export function savedArchiveOpen(): boolean | undefined {
  const open = saved().archiveOpen;
  return typeof open === 'boolean' ? open : undefined;
}

export function saveArchiveOpen(open: boolean): void {
  viewApi().setState({ ...saved(), archiveOpen: open });
}
