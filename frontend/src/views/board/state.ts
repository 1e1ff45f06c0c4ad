// What the board view holds: the last board, the tab and level, what the details pane shows,
// the detail of the selected story and the card being dragged.
import type { LevelChoice } from './levels';
import type { BoardData, StoryDetail } from './model';

export type Tab = 'board' | 'epics';

export type Selection =
  | { readonly kind: 'story'; readonly id: string }
  | { readonly kind: 'epic'; readonly id: string }
  | { readonly kind: 'newStory' }
  | { readonly kind: 'newEpic' };

export interface BoardState {
  data?: BoardData;
  tab: Tab;
  level: LevelChoice;
  selected?: Selection;
  /** The last one-story answer for the selected story. */
  detail?: StoryDetail;
  /** The id of the story being dragged. */
  dragging?: string;
}

export const isTab = (value: unknown): value is Tab => value === 'board' || value === 'epics';

export function initialState(saved: { tab: Tab; level: LevelChoice }): BoardState {
  return { tab: saved.tab, level: saved.level };
}

export const selectedStoryId = (state: BoardState): string | undefined => (state.selected?.kind === 'story' ? state.selected.id : undefined);
